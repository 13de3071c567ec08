#pragma once

#include "stock/movement.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The command line of the report tool.

enum class ReportCommand {
    Scadenze,
    Sottoscorta,
    DaSaldare,
    Cerca,
    Esporta,
    Riepilogo,
    Avvisi,
    Copia,
    Verifica,
    Importa,
    Movimenti,
    Codice,
    DaVendere,
    Scarti
};
// The output's format: the text lines, csv or json; for esporta also a typed spreadsheet file.
enum class ReportFormat { Testo, Csv, Json, Xlsx, Ods };

struct ReportOptions
{
    bool help = false;
    QString folder;             // empty: the data folder of the folder rule
    std::optional<QDate> today; // empty: today's local date
    ReportFormat format = ReportFormat::Testo;
    ReportCommand command = ReportCommand::Scadenze;
    int days = 0;                   // scadenze; riepilogo and avvisi (7 when not given)
    bool notify = false;            // avvisi --notifica
    QString category;               // scadenze
    std::array<QString, 10> search; // cerca, in the order of the search fields
    std::optional<QString> file;    // esporta
    QString destination;            // copia; empty: the current folder
    QString zip;                    // verifica: the backup to check
    QString sheet;                  // importa: the spreadsheet to preview
    bool preview = false;           // importa --anteprima
    QString photo;                  // codice: the photo to read the codes of
    // movimenti and scarti: the first and last days (included); movimenti: the trimmed code,
    // the reason
    std::optional<QDate> from;
    std::optional<QDate> to;
    QString movementCode;
    std::optional<MovementReason> reason;
};

// The options, or the reason the command line is wrong (a usage error).
struct ParsedArguments
{
    std::optional<ReportOptions> options;
    QString error;
};

// Parses the arguments after the program name. The global options may stand before or after
// the command; the command's own options follow it. "--opzione valore" and "--opzione=valore"
// are both accepted; an option may be given once.
ParsedArguments parseReportArguments(const QStringList& arguments);

// The Italian help text.
QString reportUsage();
