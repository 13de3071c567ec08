#include "common/file_problem.h"

#include <cerrno>

FileProblem fileProblemOf(int error)
{
    switch (error) {
    case ENOENT:
        return FileProblem::NotFound;
    case EACCES:
    case EPERM:
        return FileProblem::NoPermission;
    case ENOSPC:
#ifdef EDQUOT
    // Guarded because not every platform defines it; a used-up quota is told as a full disk.
    case EDQUOT:
#endif
        return FileProblem::DiskFull;
    case EROFS:
        return FileProblem::ReadOnly;
    case EISDIR:
        return FileProblem::IsFolder;
    case ENOTDIR:
        return FileProblem::NotAFolder;
    case ENXIO:
    case ENODEV:
        return FileProblem::NotRegular;
    case EFBIG:
    case EOVERFLOW:
        return FileProblem::TooLarge;
    default:
        return FileProblem::Other;
    }
}

QString fileProblemText(FileProblem problem)
{
    switch (problem) {
    case FileProblem::NotFound:
        return QStringLiteral("non esiste");
    case FileProblem::NoPermission:
        return QStringLiteral("accesso non consentito");
    case FileProblem::DiskFull:
        return QStringLiteral("il disco \u00E8 pieno");
    case FileProblem::ReadOnly:
        return QStringLiteral("il disco \u00E8 in sola lettura");
    case FileProblem::IsFolder:
        return QStringLiteral("\u00E8 una cartella, non un file");
    case FileProblem::NotAFolder:
        return QStringLiteral("una parte del percorso non \u00E8 una cartella");
    case FileProblem::NotRegular:
        return QStringLiteral("non \u00E8 un file ordinario");
    case FileProblem::TooLarge:
        return QStringLiteral("il file \u00E8 troppo grande");
    case FileProblem::Shortened:
        return QStringLiteral("il file si \u00E8 accorciato durante la lettura");
    case FileProblem::InUse:
        return QStringLiteral("\u00E8 in uso da un'altra copia del programma");
    case FileProblem::Other:
        break;
    }
    return QStringLiteral("errore del sistema o del disco");
}
