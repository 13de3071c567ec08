#include "import/columns.h"

#include "common/text.h"

namespace {

// The other names of a field besides its title (fieldTitle), ';' between them.
struct FieldNames
{
    Field field;
    // Other names of the field, ';' between them.
    const char16_t* others;
};

constexpr FieldNames kNames[] = {
    {Field::Codice,
     u"Codice;Cod;Cod. articolo;Codice prodotto;Codice a barre;Barcode;EAN;SKU;Articolo codice;"
     u"Riferimento;Rif;Codice interno;Codice EAN"},
    {Field::Costo,
     u"Costo;Costo di acquisto;Costo acquisto;Prezzo di acquisto;Prezzo acquisto;Costo netto;"
     u"Prezzo di costo;Costo medio"},
    {Field::Nome, u"Nome;Descrizione;Descrizione prodotto;Descrizione articolo;Prodotto;Articolo;"
                  u"Denominazione;Nome articolo;Desc"},
    {Field::Giacenza,
     u"Quantit\u00E0;Q.t\u00E0;Qta;Qt;Qty;Quantit\u00E0 in magazzino;Disponibilit\u00E0;Pezzi;"
     u"Esistenza;Scorta;Stock;Giacenza attuale;Quantit\u00E0 disponibile;Numero pezzi;Pz"},
    {Field::Avviso,
     u"Soglia;Avviso;Scorta minima;Sottoscorta;Quantit\u00E0 minima;Q.t\u00E0 minima;"
     u"Qta min;Soglia minima;Giacenza minima;Minimo;Punto di riordino;Riordino;Sotto scorta"},
    {Field::UM, u"Aspetto esteriore;Aspetto;UM;U.M.;Unit\u00E0 di misura;Unit\u00E0;Confezione"},
    {Field::Tipologia,
     u"Categoria;Tipologia;Tipo;Reparto;Famiglia;Gruppo merceologico;Merceologia"},
    {Field::Caratteristiche, u"Dettagli;Descrizione estesa"},
    {Field::Collocazione, u"Collocazione;Ubicazione;Posizione;Scaffale"},
    {Field::Ditta, u"Fornitore;Ditta;Produttore;Casa produttrice;Ragione sociale fornitore"},
    {Field::Agente, u"Rappresentante"},
    {Field::Recapito, u"Recapito;Telefono;Tel;Cellulare;Telefono fornitore"},
    {Field::Documento, u"Documento;Fattura;DDT;Bolla;Numero fattura;Documento di trasporto"},
    {Field::Pagamento,
     u"Pagamento;Modalit\u00E0 pagamento;Condizioni di pagamento;Metodo di pagamento"},
    {Field::DataSca,
     u"Scadenza;Data di scadenza;Scade il;Scade;Scadenza lotto;Da consumarsi entro"},
    {Field::Note, u"Annotazioni;Osservazioni;Nota"},
    {Field::Prezzo,
     u"Prezzo;Prezzo vendita;Prezzo al pubblico;Prezzo unitario;Listino;Prezzo di listino;"
     u"Prezzo ivato"},
    {Field::Pagato, u"Saldato;Pagata"},
};
// Ties the counts together, so a field added to kImportFields without a row above stops the build;
// which fields the rows name is not checked.
static_assert(std::size(kNames) == kImportFields.size());

// Latin letters with an accent, and the plain letter matching uses for them.
constexpr char16_t kAccented[] = u"\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C8\u00C9\u00CA\u00CB"
                                 u"\u00CC\u00CD\u00CE\u00CF\u00D2\u00D3\u00D4\u00D5\u00D6\u00D9"
                                 u"\u00DA\u00DB\u00DC\u00C7\u00D1\u00E0\u00E1\u00E2\u00E3\u00E4"
                                 u"\u00E5\u00E8\u00E9\u00EA\u00EB\u00EC\u00ED\u00EE\u00EF\u00F2"
                                 u"\u00F3\u00F4\u00F5\u00F6\u00F9\u00FA\u00FB\u00FC\u00E7\u00F1";
// Paired with kAccented by position: U+00C7 stands at index 23 there, and index 23 here is C. A
// letter added to one needs its partner at the same place in the other.
constexpr char16_t kPlain[] = u"AAAAAAEEEEIIIIOOOOOUUUUCNaaaaaaeeeeiiiiooooouuuucn";
static_assert(std::size(kAccented) == std::size(kPlain));

} // namespace

// Letters found in kAccented become plain first, then only A-Z, a-z and 0-9 are kept. An accent
// written as a separate combining mark is dropped by that second test, so both spellings give the
// same key.
QString headerKey(const QString& header)
{
    QString key;
    key.reserve(header.size());
    for (QChar c : header) {
        char16_t u = c.unicode();
        for (std::size_t i = 0; kAccented[i]; ++i) {
            if (kAccented[i] == u) {
                u = kPlain[i];
                break;
            }
        }
        const bool letter = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (letter || (u >= u'0' && u <= u'9'))
            key += QChar(u);
    }
    return upperAZ(key);
}

namespace {

// One word of a header as matching sees it: its key, and whether a point followed it (an
// abbreviation: "min." stands for any word it begins).
struct Word
{
    QString key;
    bool shortened = false;
};

// The words of a header, split where a character is neither a letter nor a digit. A currency
// named last ("Prezzo EUR", "Costo in euro") is no part of the name.
QList<Word> wordsOf(const QString& header)
{
    QList<Word> words;
    QString piece;
    const auto close = [&](bool point) {
        const QString key = headerKey(piece);
        if (!key.isEmpty())
            words.append({key, point});
        piece.clear();
    };
    for (QChar c : header) {
        if (c.isLetterOrNumber()) {
            piece += c;
        } else {
            const bool point = c == u'.' && !piece.isEmpty();
            if (!piece.isEmpty())
                close(point);
        }
    }
    close(false);
    while (words.size() > 1 && (words.last().key == u"EUR" || words.last().key == u"EURO")) {
        words.removeLast();
        if (words.size() > 1 && words.last().key == u"IN")
            words.removeLast();
    }
    return words;
}

QStringList namesOf(const FieldNames& names)
{
    return QStringList{fieldTitle(names.field)} + QString::fromUtf16(names.others).split(u';');
}

// Whether the header's words are the name's, each whole or, when shortened, its beginning.
bool wordsMatch(const QList<Word>& header, const QList<Word>& name)
{
    if (header.size() != name.size())
        return false;
    for (qsizetype i = 0; i < header.size(); ++i) {
        const Word& word = header.at(i);
        if (word.key != name.at(i).key && !(word.shortened && name.at(i).key.startsWith(word.key)))
            return false;
    }
    return true;
}

} // namespace

std::optional<Field> fieldOfHeader(const QString& header)
{
    const QList<Word> words = wordsOf(header);
    if (words.isEmpty())
        return std::nullopt;
    QString key;
    for (const Word& word : words)
        key += word.key;
    // A name written the same way wins over one a shortened word stands for.
    for (const FieldNames& names : kNames) {
        for (const QString& name : namesOf(names)) {
            if (headerKey(name) == key)
                return names.field;
        }
    }
    for (const FieldNames& names : kNames) {
        for (const QString& name : namesOf(names)) {
            if (wordsMatch(words, wordsOf(name)))
                return names.field;
        }
    }
    return std::nullopt;
}

std::optional<Field> fieldHeaderRecalls(const QString& header)
{
    if (fieldOfHeader(header))
        return std::nullopt;
    const QList<Word> words = wordsOf(header);
    for (const FieldNames& names : kNames) {
        for (const QString& name : namesOf(names)) {
            const QList<Word> nameWords = wordsOf(name);
            if (nameWords.size() != 1 || nameWords.first().key.size() < 3)
                continue;
            for (const Word& word : words) {
                if (wordsMatch({word}, nameWords))
                    return names.field;
            }
        }
    }
    return std::nullopt;
}

ColumnMapping matchColumns(const QStringList& header)
{
    ColumnMapping mapping;
    for (const QString& text : header) {
        std::optional<Field> field = fieldOfHeader(text);
        // Only a found field is checked for repeats, since nothing may stand in several columns.
        // An entry is appended either way, to keep indexes equal to column numbers: "Codice",
        // "Prodotto", "Descrizione" give Codice, Nome and nothing.
        if (field && mapping.contains(field))
            field.reset();
        mapping.append(field);
    }
    return mapping;
}

// An entry without a field never equals one, so columns not imported are passed over.
int columnOfField(const ColumnMapping& mapping, Field field)
{
    for (int c = 0; c < mapping.size(); ++c) {
        if (mapping.at(c) == field)
            return c;
    }
    return -1;
}
