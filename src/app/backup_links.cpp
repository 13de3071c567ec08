#include "app/backup_links.h"

#include "backup/backup.h"
#include "backup/backup_texts.h"
#include "backup/destination_places.h"
#include "common/program_folder.h"
#include "import/TfrmImporta.h"
#include "import/import_texts.h"
#include "stock/TfrmCaricoScarico.h"
#include "stock/TfrmDaVendere.h"
#include "stock/scan_box.h"
#include "widgets/accessibility.h"
#include "widgets/file_dialogs.h"
#include "widgets/messages.h"
#include "widgets/progress_window.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A link in the colours of the launcher's website line.
QPushButton* makeLink(QWidget* parent, const QString& name, const QString& text)
{
    auto* link = new QPushButton(parent);
    markAsLink(link);
    link->setText(text);
    link->setObjectName(name);
    link->setFlat(true);
    link->setAutoDefault(false);
    // Reached by Tab; a click leaves the focus where it is.
    link->setFocusPolicy(Qt::TabFocus);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: #1F2F4A; "
                       "font-family: Verdana, 'DejaVu Sans', sans-serif; font-size: 12px; "
                       "text-decoration: underline; padding: 0 4px; }"
                       "QPushButton:hover { color: #3030DD; }"
                       "QPushButton:pressed { color: #E07000; }"));
    return link;
}

} // namespace

BackupLinks::BackupLinks(QWidget* panel) : QWidget(panel)
{
    setObjectName(QStringLiteral("panCopie"));
    m_copy =
        makeLink(this, QStringLiteral("btnCopiaSicurezza"), QStringLiteral("Copia di sicurezza"));
    m_restore =
        makeLink(this, QStringLiteral("btnRipristinaCopia"), QStringLiteral("Ripristina copia"));
    m_import = makeLink(this, QStringLiteral("btnImporta"), kTextImporta);
    m_goods =
        makeLink(this, QStringLiteral("btnCaricoScarico"), QStringLiteral("Carico e scarico"));
    m_sell = makeLink(this, QStringLiteral("btnDaVendere"), QStringLiteral("Da vendere subito"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addStretch();
    for (QPushButton* link : {m_copy, m_restore, m_import, m_goods, m_sell}) {
        if (link != m_copy) {
            auto* dot = new QLabel(QStringLiteral("\u00B7"), this);
            dot->setStyleSheet(QStringLiteral("color: #1F2F4A;"));
            row->addWidget(dot);
        }
        row->addWidget(link);
    }
    auto* dot = new QLabel(QStringLiteral("\u00B7"), this);
    dot->setStyleSheet(QStringLiteral("color: #1F2F4A;"));
    row->addWidget(dot);
    auto* scan = new ScanBox(this, QStringLiteral("color: #1F2F4A; font-family: Verdana, "
                                                  "'DejaVu Sans', sans-serif; font-size: 12px;"));
    scan->field()->setFixedWidth(180);
    row->addWidget(scan);
    row->addStretch();
    connect(scan, &ScanBox::newCardRequested, this, &BackupLinks::newCardRequested);
    connect(scan, &ScanBox::archiveChanged, this, &BackupLinks::archiveChanged);

    // Below everything the panel holds: the panel grows, its white card with it.
    const QSize size = panel->minimumSize();
    const QSize grown(size.width(), size.height() + kHeight);
    panel->setMinimumSize(grown);
    panel->setMaximumSize(grown);
    if (auto* card =
            panel->findChild<QWidget*>(QStringLiteral("shpSfondo"), Qt::FindDirectChildrenOnly))
        card->resize(card->width(), card->height() + kHeight);
    setGeometry(0, size.height() - 6, grown.width(), kHeight - 4);

    connect(m_copy, &QPushButton::clicked, this, &BackupLinks::btnCopiaSicurezzaClick);
    connect(m_restore, &QPushButton::clicked, this, &BackupLinks::btnRipristinaCopiaClick);
    connect(m_import, &QPushButton::clicked, this, &BackupLinks::btnImportaClick);
    connect(m_goods, &QPushButton::clicked, this, &BackupLinks::btnCaricoScaricoClick);
    connect(m_sell, &QPushButton::clicked, this, &BackupLinks::btnDaVendereClick);
}

QString BackupLinks::chooseBackupFolder()
{
    const QString data = programFolder();
    for (;;) {
        const backup::DialogPlaces places = backup::dialogPlaces(data, m_lastBackupFolder);
        const QString folder = fileDialogs::choose(
            window(), fileDialogs::backupFolder(backup::startFolder(places), places.removable));
        if (folder.isEmpty() || !backup::insideDataFolder(folder, data))
            return folder;
        // Refused before anything is written: OK chooses again, Annulla goes back.
        const QString refusal =
            backup_texts::kInsideDataFolder.arg(QDir::toNativeSeparators(folder));
        if (messages::show(window(), messages::Kind::Error, refusal) != messages::Answer::Ok)
            return {};
    }
}

void BackupLinks::btnCopiaSicurezzaClick()
{
    const QString folder = chooseBackupFolder();
    if (folder.isEmpty())
        return;
    backup::Outcome made;
    {
        ProgressWindow progress(window(), QStringLiteral(" Copia di sicurezza in corso"),
                                QStringLiteral("Copia di sicurezza dei dati..."));
        made = backup::makeUserBackup(programFolder(), folder, [&progress](double part) {
            return progress.step(qint64(part * 1000), 1000);
        });
    }
    if (!made.ok) {
        // Stopped by the user: no zip was left, which is not an error.
        messages::show(window(),
                       made.message == backup_texts::kBackupStopped ? messages::Kind::Plain
                                                                    : messages::Kind::Error,
                       made.message);
        return;
    }
    m_lastBackupFolder = folder;
    messages::show(window(), messages::Kind::Plain,
                   kMsgCopiaCreata.arg(QDir::toNativeSeparators(made.zipPath)));
}

void BackupLinks::btnRipristinaCopiaClick()
{
    const QString zip = fileDialogs::choose(
        window(), fileDialogs::openBackup(backup::automaticFolder(programFolder())));
    if (zip.isEmpty())
        return;
    backup::Contents contents;
    QString problem;
    bool whole = false;
    {
        ProgressWindow progress(window(), QStringLiteral(" Controllo della copia"),
                                QStringLiteral("Controllo della copia di sicurezza..."));
        whole = backup::inspect(zip, &contents, &problem, [&progress](qint64 done, qint64 total) {
            return progress.step(done, total);
        });
    }
    if (!whole) {
        messages::show(window(),
                       problem == backup_texts::kCheckStopped ? messages::Kind::Plain
                                                              : messages::Kind::Error,
                       problem);
        return;
    }
    const QString question =
        kMsgConfermaRipristino
            .arg(QDir::toNativeSeparators(zip),
                 contents.taken.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
            .arg(contents.cards)
            .arg(contents.photos)
            .arg(contents.attachments);
    if (messages::show(window(), messages::Kind::Confirmation, question) != messages::Answer::Yes)
        return;
    backup::Outcome restored;
    {
        ProgressWindow progress(window(), QStringLiteral(" Ripristino in corso"),
                                QStringLiteral("Ripristino della copia di sicurezza..."));
        restored = backup::restore(programFolder(), zip, [&progress](qint64 done, qint64 total) {
            return progress.step(done, total);
        });
    }
    if (!restored.ok) {
        // Stopped by the user: nothing changed, which is not an error.
        messages::show(window(),
                       restored.message == backup_texts::kRestoreStopped ? messages::Kind::Plain
                                                                         : messages::Kind::Error,
                       restored.message);
        return;
    }
    emit archiveChanged();
    messages::show(window(), messages::Kind::Plain,
                   kMsgRipristinoFatto.arg(QDir::toNativeSeparators(restored.zipPath)));
}

void BackupLinks::btnImportaClick()
{
    if (TfrmImporta::importInto(window()))
        emit archiveChanged();
}

void BackupLinks::btnCaricoScaricoClick()
{
    if (TfrmCaricoScarico::open(window()))
        emit archiveChanged();
}

void BackupLinks::btnDaVendereClick()
{
    TfrmDaVendere::open(window());
}
