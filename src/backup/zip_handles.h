#pragma once

// Internal to the backup module: libzip's handles as owners, and its errors in the user's words.

#include "common/file_problem.h"

#include <QString>

#include <zip.h>

#include <memory>

namespace backup_zip {

struct ZipCloser
{
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

struct FileCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using FilePtr = std::unique_ptr<zip_file_t, FileCloser>;

// The cause of a libzip error, in the user's words.
inline QString causeOf(const zip_error_t* error)
{
    if (zip_error_system_type(error) == ZIP_ET_SYS)
        return fileProblemText(fileProblemOf(zip_error_code_system(error)));
    return fileProblemText(FileProblem::Other);
}

inline QString causeOfCode(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString cause = causeOf(&error);
    zip_error_fini(&error);
    return cause;
}

} // namespace backup_zip
