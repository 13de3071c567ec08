#include "common/data_folder.h"

#include "common/common_seams.h"
#include "common/file_problem.h"
#include "common/regular_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <sys/stat.h>

namespace {

// Being a local static, the function is built on first use, whatever the order in which other
// files' globals are initialised.
std::function<bool(const QString&)>& writableCheck()
{
    static std::function<bool(const QString&)> check;
    return check;
}

} // namespace

FolderInputs processFolderInputs(const QString& option)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    FolderInputs inputs;
    inputs.option = option;
    // An unset variable gives an empty string, so unset and set to nothing are treated alike.
    inputs.variable = env.value(kFolderVariable);
    inputs.executableFolder = QCoreApplication::applicationDirPath();
    inputs.dataHome = env.value(QStringLiteral("XDG_DATA_HOME"));
    inputs.home = QDir::homePath();
    return inputs;
}

bool isInstalledFolder(const QString& executableFolder)
{
    // The name is compared as given, without resolving links: /usr/bin passes when
    // /usr/share/ostrivel is a folder.
    const QDir bin(executableFolder);
    return bin.dirName() == u"bin" &&
           QFileInfo(bin.filePath(QStringLiteral("../share/ostrivel"))).isDir();
}

QString shippedFolderOf(const QString& executableFolder)
{
    if (isInstalledFolder(executableFolder))
        return QDir::cleanPath(
            QDir(executableFolder).filePath(QStringLiteral("../share/ostrivel")));
    return executableFolder;
}

DataFolder findDataFolder(const FolderInputs& inputs)
{
    // A chosen folder may be given relative to the current folder ("dati", "."): it is made
    // absolute here, once, so that every path of the data folder's files is absolute.
    if (!inputs.option.isEmpty())
        return {QFileInfo(inputs.option).absoluteFilePath(), FolderSource::Chosen};
    if (!inputs.variable.isEmpty())
        return {QFileInfo(inputs.variable).absoluteFilePath(), FolderSource::Chosen};
    if (!isInstalledFolder(inputs.executableFolder) && folderWritable(inputs.executableFolder))
        return {inputs.executableFolder, FolderSource::Program};
    // A relative $XDG_DATA_HOME is not valid and is ignored, as the XDG rules ask.
    const QString dataHome = QDir::isAbsolutePath(inputs.dataHome)
                                 ? inputs.dataHome
                                 : QDir(inputs.home).filePath(QStringLiteral(".local/share"));
    return {QDir(dataHome).filePath(kUserFolderName), FolderSource::User};
}

std::optional<QString> chosenFolderRefusal(const QString& path)
{
    QString cause;
    // NotAFolder covers two cases: for /a/file, itself a file, the message says that it is not a
    // folder; for /a/file/sub the general text blames a part of the path.
    if (const std::optional<FileProblem> problem = folderProblem(path))
        cause = *problem == FileProblem::NotAFolder && QFileInfo(path).isFile()
                    ? QStringLiteral("non \u00E8 una cartella")
                    : fileProblemText(*problem);
    else if (!folderWritable(path))
        cause = QStringLiteral("non \u00E8 possibile scriverci");
    else
        return std::nullopt;
    return QStringLiteral("Impossibile usare la cartella dei dati %1: %2.")
        .arg(QDir::toNativeSeparators(path), cause);
}

bool folderWritable(const QString& path)
{
    // An installed check replaces the disk test entirely, so it also answers for folders that do
    // not exist.
    if (writableCheck())
        return writableCheck()(path);
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

void setFolderWritableForTesting(std::function<bool(const QString&)> check)
{
    writableCheck() = std::move(check);
}

void keepNewFilesPrivate()
{
    ::umask(S_IRWXG | S_IRWXO);
}

bool makeFolderPrivate(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::stat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return true;
    return ::chmod(name.constData(), st.st_mode & S_IRWXU) == 0;
}
