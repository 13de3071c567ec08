#pragma once

#include "archive/field_table.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Which card field each column of a sheet goes into.

// The fields an import can fill: every text field of the card; the attachments stay as they are.
inline constexpr std::array<Field, 18> kImportFields = {
    Field::Codice,       Field::Costo,     Field::Nome,      Field::Giacenza,
    Field::Avviso,       Field::UM,        Field::Tipologia, Field::Caratteristiche,
    Field::Collocazione, Field::Ditta,     Field::Agente,    Field::Recapito,
    Field::Documento,    Field::Pagamento, Field::DataSca,   Field::Note,
    Field::Prezzo,       Field::Pagato,
};

// A header text reduced to what matching looks at: accents dropped, letters A-Z upper case, every
// character that is not a letter or a digit left out ("Q.tà " -> "QTA").
QString headerKey(const QString& header);

// The field a header names, by its title or one of the usual other names in a shop's own words
// ("Descrizione", "Prodotto" -> Nome; "Quantità", "Q.tà" -> Giacenza; "Fornitore" -> Ditta):
// the table of other names is in columns.cpp. A word followed by a point stands for any word it
// begins
// ("Scorta min." -> "Scorta minima", "Fornit." -> "Fornitore"), and a currency named last does
// not count ("Prezzo EUR"). Nothing when it names none.
std::optional<Field> fieldOfHeader(const QString& header);

// For a header that names no field: a field one of its words is a name of ("Prezzo scontato"
// recalls Prezzo di vendita), the first in the table's order; nothing when none.
std::optional<Field> fieldHeaderRecalls(const QString& header);

// One entry per column: the field it goes into, or nothing (the column is not imported).
using ColumnMapping = QList<std::optional<Field>>;

// The mapping of a header row: each column to the field its header names; a field named by two
// columns goes with the first, the later ones are not imported.
ColumnMapping matchColumns(const QStringList& header);

// The column a field comes from, or -1.
int columnOfField(const ColumnMapping& mapping, Field field);
