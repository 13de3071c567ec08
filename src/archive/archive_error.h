#pragma once

#include "common/file_problem.h"

#include <stdexcept>
#include <string>

// Any failure to open, read, seek, lock, write, sync or close the archive. The message names
// the failing step, the file and the OS error text, for the log; windows show their own text,
// and the report tool the cause in the user's words.
class ArchiveError : public std::runtime_error
{
public:
    explicit ArchiveError(const std::string& what, FileProblem problem = FileProblem::Other)
        : std::runtime_error(what), m_problem(problem)
    {
    }
    FileProblem problem() const { return m_problem; }

private:
    FileProblem m_problem;
};
