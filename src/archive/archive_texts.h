#pragma once

#include "common/file_problem.h"

#include <QString>

// Shown by every window that reports a failing archive action.
inline const QString kMsgArchiveFailure = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del "
    "programma.");

// Shown instead when another instance of the program kept the archive locked beyond the bounded
// wait: the user can try again, and nothing about permissions is wrong.
inline const QString kMsgArchiveInUse = QStringLiteral(
    "Attenzione: l'archivio \u00E8 in uso da un'altra copia del programma, che lo tiene "
    "occupato da pi\u00F9 di qualche secondo.\n\r\n\rRiprovare fra qualche istante.");

// The message of a failing archive action, by the failure's cause.
inline const QString& archiveFailureText(FileProblem problem)
{
    return problem == FileProblem::InUse ? kMsgArchiveInUse : kMsgArchiveFailure;
}
