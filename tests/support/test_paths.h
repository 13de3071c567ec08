#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

// A file of the build or source tree that a test uses. The build names it relative to the
// test's own folder (ostrivel_test_path in tests/CMakeLists.txt), so that no compile line holds
// an absolute path and a clone in another folder reuses the compiler cache's objects.
inline QString testPath(const char* relativeToTest)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' +
                           QString::fromUtf8(relativeToTest));
}
