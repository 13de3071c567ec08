#pragma once

#include "common/file_problem.h"

#include <QByteArray>
#include <QString>

// A new file for `target`, made under a temporary name beside it ("<name>.XXXXXX") and put in
// its place only once whole: synced, given the old file's permissions, renamed over it, and the
// folder synced, as QSaveFile does for the export file. Links at the target are followed, so a
// link keeps pointing at the new file. Destroyed before commit, it removes the new file.
class ReplacementFile
{
public:
    explicit ReplacementFile(const QString& target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Makes the new, empty file; false when the target is not a regular file or the file
    // cannot be made (problem and detail say why).
    bool create();
    // The new file's path, for the writer that fills it (which may replace it by another file).
    QString path() const;
    // Puts the new file in the target's place; false when it cannot, the new file removed.
    bool commit();

    FileProblem problem() const { return m_problem; }
    QString detail() const { return m_detail; }

private:
    bool fail(FileProblem problem, int error, const char* step);
    void remove();

    QString m_target;
    QByteArray m_path; // empty while there is no new file
    FileProblem m_problem = FileProblem::Other;
    QString m_detail;
};
