// The subcommands of the koltra tool, one family a file. Each adds itself to the app;
// its callback does the work and throws cli::Failure when it cannot.
#ifndef KOLTRA_CLI_COMMANDS_H
#define KOLTRA_CLI_COMMANDS_H

#include <CLI/CLI.hpp>

namespace cli {

void addCheckCommand(CLI::App &app);    // check digits
void addDateCommands(CLI::App &app);    // date, days
void addCipherCommand(CLI::App &app);   // cipher
void addTableCommands(CLI::App &app);   // cat, convert, sort, fixed
void addSystemCommands(CLI::App &app);  // ini, version, ls

}  // namespace cli

#endif
