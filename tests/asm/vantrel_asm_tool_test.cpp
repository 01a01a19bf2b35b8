// vantrel-asm as the build runs it: a child process with two file names.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct ToolRun {
    int status;
    std::string output;
};

ToolRun run_tool(const std::string& arguments) {
    std::string command = std::string(VANTREL_ASM_BINARY) + " " + arguments + " 2>/dev/null";
    ToolRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[256];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, count);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool exists(const std::string& path) {
    return std::ifstream(path).good();
}

// Hands out scratch file names and removes the files afterwards.
class AsmTool : public testing::Test {
protected:
    std::string temp_path(const std::string& name) {
        // The pid keeps parallel runs of several build trees apart.
        std::string path = testing::TempDir() + "vantrel_asm_tool_test_" + std::to_string(getpid()) + "_" + name;
        paths_.push_back(path);
        return path;
    }
    void TearDown() override {
        for (const std::string& path : paths_) std::remove(path.c_str());
    }

private:
    std::vector<std::string> paths_;
};

TEST_F(AsmTool, WritesTheImageAndSaysNothing) {
    std::string source = temp_path("ok.asm");
    std::string image = temp_path("ok.ch8");
    write_text(source, "loop: LD V1, 0x0A\nJP loop\nDB 0\n");
    ToolRun run = run_tool(source + " " + image);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(read_bytes(image), (std::vector<uint8_t>{0x61, 0x0A, 0x12, 0x00, 0x00}));
}

TEST_F(AsmTool, FaultPrintsFileAndLineExitsOneAndLeavesNoStaleImage) {
    std::string source = temp_path("bad.asm");
    std::string image = temp_path("bad.ch8");
    write_text(image, "an image from an earlier build");
    write_text(source, "CLS\nFOO V1\n");
    ToolRun run = run_tool(source + " " + image);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "vantrel-asm: " + source + ": line 2: unknown mnemonic 'FOO'\n");
    EXPECT_FALSE(exists(image));
}

TEST_F(AsmTool, MissingInputAndWrongArgumentCountExitOne) {
    std::string missing = temp_path("missing.asm");
    ToolRun run = run_tool(missing + " " + temp_path("missing.ch8"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "vantrel-asm: cannot read " + missing + "\n");

    for (const char* arguments : {"", "only-one.asm", "a.asm b.ch8 c"}) {
        ToolRun usage = run_tool(arguments);
        EXPECT_EQ(usage.status, 1) << arguments;
        EXPECT_EQ(usage.output, "usage: vantrel-asm <in.asm> <out.ch8>\n") << arguments;
    }
}

TEST_F(AsmTool, UnwritableOutputExitsOne) {
    std::string source = temp_path("unwritable.asm");
    write_text(source, "CLS\n");
    std::string image = temp_path("no-such-directory/out.ch8");
    ToolRun run = run_tool(source + " " + image);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "vantrel-asm: cannot write " + image + "\n");
}

// The build assembled fixtures/hello.asm through vantrel_assemble(); the file
// it produced is what the image of the same source must be.
TEST_F(AsmTool, BuildRuleAssemblesFixture) {
    EXPECT_EQ(read_bytes(VANTREL_ASM_FIXTURE),
              (std::vector<uint8_t>{0x00, 0xE0, 0xA2, 0x06, 0x12, 0x04, 0xF0, 0x90}));
}

}  // namespace
