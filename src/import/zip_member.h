#pragma once

#include "import/xml_guard.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <zip.h>

#include <memory>

// The zip of a workbook, read from bytes in memory, and its members read as streams within the
// limits of sheet_limits.h.

// A workbook that cannot be read, and one without a sheet (Italian, for the user).
inline const QString kUnreadableWorkbook =
    QStringLiteral("Il file non \u00E8 un foglio di calcolo leggibile.");
inline const QString kWorkbookWithoutSheet =
    QStringLiteral("Il foglio di calcolo non contiene nessun foglio.");

struct ZipCloser
{
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

// The zip of the bytes, which must outlive it; nothing when they are no zip libzip can read.
Zip openZip(const QByteArray& bytes);

// What the parts of one workbook may still inflate to, shared by the members read from it.
struct XmlBudget
{
    qint64 left;
};

// A member of the zip as a device that inflates it as it is read, for Qt's XML reader: nothing
// of it is held but the reader's own buffer. Reading stops (the reader sees the document end)
// once the member gives more bytes than its `limit`, once the workbook's budget runs out, or
// once its XML goes beyond the XmlGuard; a zip's sizes are not trusted, the bytes are counted.
class ZipMember final : public QIODevice
{
public:
    // The member named `name` of the zip; `tooLarge` is the message for going over `limit`.
    ZipMember(zip_t* zip, const QString& name, XmlBudget& budget, qint64 limit,
              const QString& tooLarge);
    ~ZipMember() override;
    ZipMember(const ZipMember&) = delete;
    ZipMember& operator=(const ZipMember&) = delete;

    // Whether the zip holds the member.
    bool found() const { return m_file != nullptr || !m_refusal.isEmpty(); }
    // Ends the reading: inflates what the reader left, since the member's checksum is known
    // only at its end, and closes it. The reason to refuse the workbook (Italian, for the
    // user): a limit passed, or a damaged member; empty when it was whole and within the limits.
    QString finish();

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Inflates up to `size` bytes into `data`, counted against the limits: the bytes, or -1.
    qint64 inflate(char* data, qint64 size);

    zip_file_t* m_file = nullptr;
    XmlBudget& m_budget;
    qint64 m_limit;
    qint64 m_read = 0;
    QString m_tooLarge;
    XmlGuard m_guard;
    QString m_refusal; // set once reading stopped for a reason
};
