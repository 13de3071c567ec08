#pragma once

#include <QString>

#include <optional>

// Which folder holds the program's data files (the archive, the photos, the attachments, the
// password store), the same for the window program and the report tool:
//  1. a folder chosen with --cartella, else one named by the variable OSTRIVEL_CARTELLA;
//  2. else the program folder, when it can be written and is not an installed program's folder
//     (a build's program folder, a copied folder, a USB stick);
//  3. else the user's data folder, $XDG_DATA_HOME/Ostrivel (by default ~/.local/share/Ostrivel).

inline const QString kFolderVariable = QStringLiteral("OSTRIVEL_CARTELLA");
inline const QString kUserFolderName = QStringLiteral("Ostrivel");

// What the data folder is found from.
struct FolderInputs
{
    QString option;           // the folder given with --cartella; empty when none
    QString variable;         // the value of OSTRIVEL_CARTELLA; empty when unset
    QString executableFolder; // the folder of the running executable
    QString dataHome;         // $XDG_DATA_HOME; empty when unset
    QString home;             // the user's home folder
};

// The inputs of this process: the option given, its environment and its executable's folder.
FolderInputs processFolderInputs(const QString& option);

enum class FolderSource {
    Chosen,  // --cartella or OSTRIVEL_CARTELLA
    Program, // the program folder
    User,    // the user's data folder
};

struct DataFolder
{
    QString path;
    FolderSource source = FolderSource::Program;
};

// The data folder the inputs lead to. Looks at the program folder (whether it can be written,
// whether it is installed) and changes nothing.
DataFolder findDataFolder(const FolderInputs& inputs);

// Whether an executable's folder is that of an installed program: one in a "bin" folder with
// the program's share folder beside it (<prefix>/bin and <prefix>/share/ostrivel).
bool isInstalledFolder(const QString& executableFolder);

// The folder of the files shipped with the program that are only read (the manual): the
// installed share folder of an installed program, else the executable's own folder.
QString shippedFolderOf(const QString& executableFolder);

// Why the window program cannot keep its data in a chosen folder, in Italian: it is missing, is
// not a folder, cannot be entered or cannot be written. Nothing when it can be used.
std::optional<QString> chosenFolderRefusal(const QString& path);

// Whether the program may write into a folder (the disk, the share and the permissions allow
// it). Tests replace the check (common/common_seams.h).
bool folderWritable(const QString& path);

// From now on, the files and folders this process creates can be read and entered by the user
// alone (the process's file mode creation mask becomes 077). Used when the data folder is the
// user's data folder: it holds the password store's hash, the archive and the photos, and the
// other users of the machine have no business there.
void keepNewFilesPrivate();

// Takes away whatever access the other users of the machine have to the folder `path` (0700),
// as a folder made by keepNewFilesPrivate's rule has. True when done, or nothing was to be done.
bool makeFolderPrivate(const QString& path);
