#pragma once

#include "archive/archive.h"
#include "archive/record_io.h"
#include "archive_cards.h"
#include "backup_zips.h"
#include "file_bytes.h"
#include "folder_snapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QtTest>

// Data folders for the backup tests, built in code.

inline constexpr int kRecord = TSchedaProdotto::Size;

inline QByteArray jpegBytes(char fill, int size)
{
    return QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(size, fill);
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeAll(path, bytes);
}

// A data folder as a shop's looks after some use: three cards, the password store, two photos,
// attachments (one with an accented name, one in a folder of its own, an empty folder), the
// movement journal, the settings and the exported spreadsheet, which a backup does not hold.
inline void fillFolder(const QString& data)
{
    QVERIFY(writeArchiveFile(QDir(data).filePath(kArchiveFileName), filledCards("ABC")));
    const QDir dir(data);
    writeFile(dir.filePath(QStringLiteral("unins000.dll")), storeText("primo"));
    writeFile(dir.filePath(QStringLiteral("1.jpg")), jpegBytes('1', 5000));
    writeFile(dir.filePath(QStringLiteral("3.jpg")), jpegBytes('3', 7000));
    writeFile(dir.filePath(QStringLiteral("Documenti_Allegati/fattura.pdf")), "%PDF-1.4 fattura");
    writeFile(dir.filePath(QStringLiteral("Documenti_Allegati/listino caff\u00E8.txt")), "listino");
    writeFile(dir.filePath(QStringLiteral("Documenti_Allegati/vecchi/nota.txt")), "nota");
    QVERIFY(dir.mkpath(QStringLiteral("Documenti_Allegati/vuota")));
    writeFile(dir.filePath(QStringLiteral("Magazzino.xls")), "export");
    writeFile(dir.filePath(QStringLiteral("Movimenti.csv")),
              "Data e ora;Causale\r\n01/03/2026;Carico\r\n");
    writeFile(dir.filePath(QStringLiteral("Impostazioni.ini")), "[Anticipo]\nLatticini=3\n");
}

// The same folder after more work: a card rewritten and one added, a photo gone and another
// new, the store changed, an attachment added, the empty folder removed, a movement more and the
// settings changed.
inline void changeFolder(const QString& data)
{
    const QDir dir(data);
    {
        Archive archive = Archive::OpenArchive(dir.filePath(kArchiveFileName));
        archive.WriteCard(1, filledCard('X'));
        archive.AppendCard(filledCard('Y'));
        archive.CloseArchive();
    }
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("3.jpg"))));
    writeFile(dir.filePath(QStringLiteral("7.jpg")), jpegBytes('7', 900));
    writeFile(dir.filePath(QStringLiteral("unins000.dll")), storeText("secondo"));
    writeFile(dir.filePath(QStringLiteral("Documenti_Allegati/nuovo.doc")), "nuovo");
    QVERIFY(dir.rmdir(QStringLiteral("Documenti_Allegati/vuota")));
    writeFile(dir.filePath(QStringLiteral("Movimenti.csv")),
              "Data e ora;Causale\r\n01/03/2026;Carico\r\n02/03/2026;Vendita\r\n");
    writeFile(dir.filePath(QStringLiteral("Impostazioni.ini")), "[Anticipo]\nLatticini=5\n");
}

// Every file and folder of the data folder, except the automatic backups and a restore's
// staging folder.
inline QMap<QString, QByteArray> folderState(const QString& data)
{
    return folderSnapshot(data, [](const QString& name) {
        return name.startsWith(QLatin1String("Copie_Automatiche")) ||
               name.startsWith(QLatin1String(".ripristino"));
    });
}
