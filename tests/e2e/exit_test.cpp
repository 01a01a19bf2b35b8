// How a run ends from inside: the exit instruction, an undefined instruction,
// and a program file that cannot be read.
#include "e2e_fixture.h"

#include <unistd.h>

namespace e2e {
namespace {

struct ExitCase {
    const char* program;
    int status;
};

TEST_F(E2E, ExitInstructionGivesStatus0AndUndefinedInstructionStatus1)
{
    const ExitCase cases[] = {{"exit", 0}, {"undefined", 1}};
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.program);
        Process p = run(c.program);
        // A run that outlives the deadline gives no status, which equals neither 0 nor 1.
        EXPECT_EQ(p.wait(exit_timeout), c.status);
        EXPECT_EQ(p.output(), "");
    }
}

struct UnreadableCase {
    const char* what;
    std::string path;
};

TEST_F(E2E, ProgramFileThatCannotBeReadGivesStatus1AndSaysWhy)
{
    // mkdtemp fills in the X in place, so this is an array, and the paths below are built only
    // after the call.
    char directory[] = "/tmp/vantrel-e2e-dir-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    const UnreadableCase cases[] = {
        {"missing", std::string(directory) + "/no-such-game.ch8"},
        {"a directory", directory},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.what);
        Process p = run(c.path);
        EXPECT_EQ(p.wait(exit_timeout), 1);
        std::string out = p.output();
        EXPECT_TRUE(out.starts_with("vantrel: ")) << out;
        EXPECT_NE(out.find(c.path), std::string::npos) << out;
        // The first newline must also be the last character. For empty output both sides are npos,
        // and the starts_with check is the one that fails.
        EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line expected: " << out;
    }
    rmdir(directory);
}

}  // namespace
}  // namespace e2e
