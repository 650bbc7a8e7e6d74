// koltra check mod10|mod11 calc|valid NUMBER...
#include "cli/commands.h"
#include "cli/support.h"

namespace cli {

void addCheckCommand(CLI::App &app)
{
    auto *cmd = app.add_subcommand("check", "Compute or test modulus-10 and modulus-11 check digits.");
    // The values sit behind shared pointers, so the copies that the [=] callback captures stay
    // alive after this function returns.
    auto method = std::make_shared<std::string>();
    auto action = std::make_shared<std::string>();
    auto numbers = std::make_shared<std::vector<std::string>>();
    cmd->add_option("method", *method, "mod10 or mod11")->required()->check(CLI::IsMember({"mod10", "mod11"}));
    cmd->add_option("action", *action, "calc: print each number with its check digit; valid: print whether the last digit checks")
        ->required()
        ->check(CLI::IsMember({"calc", "valid"}));
    cmd->add_option("numbers", *numbers, "the numbers")->required();
    cmd->callback([=] {
        // Digits count; spaces, hyphens, points and slashes may group them. Anything
        // else (a letter, a stray sign) means the argument is not the number meant.
        for (const std::string &n : *numbers) {
            // Every argument is tested before anything is printed, so one bad number means no
            // output at all.
            std::string_view body(n);
            // The trailing '-' is removed only for the character test below; the exported check
            // still receives the whole argument.
            if (*action == "valid" && !body.empty() && body.back() == '-' && *method == "mod11")
                body.remove_suffix(1);  // the check character of remainder 1
            // Both conditions must hold: only digits and separators, and at least one digit, so
            // "--" or "" is refused.
            if (body.find_first_not_of("0123456789 -./") != std::string_view::npos ||
                body.find_first_of("0123456789") == std::string_view::npos)
                throw Failure(kFailed, "\"" + n + "\" is not a number (digits, grouped by spaces, -, . or /)");
        }
        bool mod10 = *method == "mod10";
        bool anyInvalid = false;
        for (const std::string &n : *numbers) {
            if (*action == "calc") {
                std::string digit = take(mod10 ? MODULUS10CALC(n.c_str()) : MODULUS11CALC(n.c_str()));
                std::printf("%s %s\n", n.c_str(), digit.c_str());
            } else {
                // The exports return -1 for true and 0 for false, so any nonzero value counts as
                // valid.
                bool valid = (mod10 ? MODULUS10VALID(n.c_str()) : MODULUS11VALID(n.c_str())) != 0;
                anyInvalid |= !valid;
                std::printf("%s %s\n", n.c_str(), valid ? "valid" : "invalid");
            }
        }
        // The error comes only after every line is printed, so all the results are shown before
        // the command fails.
        if (anyInvalid)
            throw Failure(kFailed, "not every number carries a valid check digit");
    });
}

}  // namespace cli
