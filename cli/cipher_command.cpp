// koltra cipher encrypt|decrypt --form base|7|z --key KEY
//
// Lines of standard input to standard output, for moving stored ciphertexts. The 7-bit
// and base-32 forms are printable; the base form may hold any byte but NUL, CR and LF
// included, so --hex carries it as hexadecimal digits.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "cli/commands.h"
#include "cli/support.h"

namespace cli {
namespace {

// Writes each byte as two uppercase digits, high half first, so byte 0x0A becomes "0A"; the output
// is twice as long and never holds a line end.
std::string toHex(const std::string &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes)
        out += digits[c >> 4], out += digits[c & 15];
    return out;
}

// Undoes toHex and accepts either letter case, so "4a" and "4A" both give byte 0x4A; a bad digit
// or an odd length throws a Failure that names the input line.
std::string fromHex(const std::string &hex, long lineNumber)
{
    auto value = [&](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        throw Failure(kFailed, "line " + std::to_string(lineNumber) + " of standard input is not hexadecimal");
    };
    // Checked before the loop so that reading hex[i + 1] never goes past the last digit.
    if (hex.size() % 2)
        throw Failure(kFailed, "line " + std::to_string(lineNumber) + " of standard input has an odd number of hex digits");
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2)
        out += static_cast<char>(value(hex[i]) * 16 + value(hex[i + 1]));
    return out;
}

}  // namespace

// The option values are held in shared_ptrs because the callback copies them by value and runs
// only after parsing has filled them.
void addCipherCommand(CLI::App &app)
{
    auto *cmd = app.add_subcommand("cipher", "Encrypt or decrypt lines of standard input with one of the three ciphers.");
    auto direction = std::make_shared<std::string>();
    auto form = std::make_shared<std::string>("base");
    auto key = std::make_shared<std::string>();
    auto keyFile = std::make_shared<std::string>();
    auto hex = std::make_shared<bool>(false);
    cmd->add_option("direction", *direction, "encrypt or decrypt")->required()->check(CLI::IsMember({"encrypt", "decrypt"}));
    cmd->add_option("--form", *form, "base, 7 (7-bit bytes) or z (base-32 digits); default base")
        ->check(CLI::IsMember({"base", "7", "z"}));
    auto *keyOption = cmd->add_option("--key", *key, "the key (visible to other users in the process list; prefer --key-file)");
    auto *keyFileOption = cmd->add_option("--key-file", *keyFile, "a file whose first line is the key")->check(CLI::ExistingFile);
    // Giving both is refused while parsing; giving neither is caught in the callback.
    keyOption->excludes(keyFileOption);
    cmd->add_flag("--hex", *hex, "ciphertexts as hexadecimal digits (for the base form, whose bytes may include line ends)");
    cmd->callback([=] {
        std::string k = *key;
        if (!keyFile->empty()) {
            std::ifstream in(*keyFile, std::ios::binary);
            // Only the first line of the file is the key, and a CR left by a CR LF line end is
            // dropped so that it is not part of the key.
            if (!std::getline(in, k))
                throw Failure(kFailed, "cannot read a key from " + *keyFile);
            if (!k.empty() && k.back() == '\r')
                k.pop_back();
        } else if (keyOption->count() == 0) {
            // An explicitly empty --key still counts as given; only a missing option is a usage
            // error.
            throw Failure(kUsage, "cipher: give the key with --key or --key-file");
        }
        using Cipher = HostString (*)(const char *, const char *);
        bool encrypt = *direction == "encrypt";
        // After the IsMember check, any form other than "7" or "z" is "base" and selects ENCRYPT
        // or DECRYPT.
        Cipher f = *form == "7" ? (encrypt ? ENCRYPT7 : DECRYPT7)
                 : *form == "z" ? (encrypt ? ENCRYPTZ : DECRYPTZ)
                                : (encrypt ? ENCRYPT : DECRYPT);
        std::string line;
        long number = 0;
        while (std::getline(std::cin, line)) {
            ++number;
            // Dropping a trailing CR makes CR LF input give the same result as LF input.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // With --hex only ciphertexts are hexadecimal: decryption decodes its input, and
            // encryption encodes its output further down.
            std::string input = (!encrypt && *hex) ? fromHex(line, number) : line;
            // When non-empty plaintext comes back empty, encryption is treated as failed; the
            // message blames a key shorter than two characters, or otherwise a line that is too
            // long.
            std::string result = take(f(input.c_str(), k.c_str()));
            // Decryption never fails visibly: a wrong key gives other digits, by design.
            if (encrypt && !input.empty() && result.empty())
                throw Failure(kFailed, "line " + std::to_string(number) + " of standard input could not be encrypted " +
                                           (k.size() < 2 ? "(the key needs two characters at least)" : "(too long)"));
            // Encoded only after the failure check, which has to see the raw result.
            if (encrypt && *hex)
                result = toHex(result);
            result += '\n';
            // fwrite writes the result's full length, so any byte the base form produces reaches
            // the output unchanged.
            std::fwrite(result.data(), 1, result.size(), stdout);
        }
        // Write errors on buffered output may show up only at the flush, so its result decides
        // whether the command fails.
        if (std::fflush(stdout) != 0)
            throw Failure(kFailed, "cannot write standard output");
    });
}

}  // namespace cli
