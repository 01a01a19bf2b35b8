// The version string, handed in by the build.
#include "cli/cli.h"

const char* cli_version()
{
    return VANTREL_VERSION;
}
