// ostrivel-initstore <folder>: lays the password store of a new installation into the program
// folder, unless one is already there. Run by the build on every build.

#include "access/access_error.h"
#include "access/password_store.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ostrivel-initstore <program folder>\n");
        return 2;
    }
    try {
        const QString folder = QString::fromLocal8Bit(argv[1]);
        if (createInitialStore(folder))
            std::printf("ostrivel-initstore: initial password store created in %s\n", argv[1]);
        return 0;
    } catch (const AccessError& error) {
        std::fprintf(stderr, "ostrivel-initstore: %s\n", error.what());
        return 1;
    }
}
