// Where the programs of the tests' database are.
#pragma once

#include <string>

inline std::string database_program(const std::string& name)
{
    return std::string(DATABASE_PROGRAM_DIR) + "/" + name + ".ch8";
}
