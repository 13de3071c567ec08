#include "app/manual_pdf.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

bool renderManual(const QString& htmlPath, const QString& pdfPath)
{
    QFile source(htmlPath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QString html = QString::fromUtf8(source.readAll());

    // The writer is given an open file so that a file it cannot create is noticed here.
    QFile out(pdfPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    {
        QPdfWriter writer(&out);
        writer.setTitle(QStringLiteral("Ostrivel - Guida all'utilizzo del software"));
        writer.setCreator(QStringLiteral("Ostrivel"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));
        writer.setResolution(300);

        QTextDocument document;
        document.setHtml(html);
        document.print(&writer);
    }
    out.close();
    return out.error() == QFileDevice::NoError && QFileInfo(pdfPath).size() > 0;
}
