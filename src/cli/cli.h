// What the command lines of vantrel and its companions share besides their
// integer options (cli/int_option.h): the version they print.
#pragma once

// The version of vantrel and of every companion, "0.1b"; set once, as
// VANTREL_VERSION in the top CMakeLists.txt.
const char* cli_version();
