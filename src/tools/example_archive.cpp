#include "tools/example_archive.h"

#include "archive/archive.h"
#include "archive/record.h"
#include "common/formats.h"

#include <QString>

namespace {

// One example product; the expiry date is given in days after the reference day.
struct ExampleProduct
{
    const char* code;
    const char* name;
    const char* cost;
    const char* price;
    const char* stock;
    const char* threshold;
    const char* look;
    const char* category;
    const char* features;
    const char* place;
    const char* supplier;
    const char* agent;
    const char* phone;
    const char* document;
    const char* payment;
    int expiresInDays;
    const char* notes;
    bool paid;
};

// The texts are written as UTF-8 in this file; each one fits its field.
const ExampleProduct kProducts[] = {
    {"LAT001", "Latte intero UHT 1 l", "0,89", "1,39", "48", "12", "Brick da 1 litro", "Latticini",
     "Latte intero a lunga conservazione, 3,6% di grassi", "Scaffale A2",
     "Latteria Val Brembana S.r.l.", "Marco Rinaldi", "035 612 4478", "Fattura n. 1184",
     "Bonifico a 30 giorni", 5, "Dopo l'apertura conservare in frigorifero", true},
    {"LAT014", "Yogurt bianco intero 125 g", "0,32", "0,59", "6", "10", "Vasetto in plastica",
     "Latticini", "Yogurt con fermenti lattici vivi", "Frigorifero 1",
     "Latteria Val Brembana S.r.l.", "Marco Rinaldi", "035 612 4478", "Fattura n. 1184",
     "Bonifico a 30 giorni", 2, "", true},
    {"FOR022", "Mozzarella fior di latte 250 g", "1,05", "1,89", "14", "5", "Busta con liquido",
     "Latticini", "Prodotta con latte italiano", "Frigorifero 1", "Caseificio Monte Tauro",
     "Elena Greco", "0942 51 376", "DDT n. 77", "Contanti alla consegna", 0, "", true},
    {"PAN005", "Pane in cassetta integrale 400 g", "0,95", "1,69", "9", "4", "Sacchetto",
     "Alimentari", "Farina integrale, senza conservanti", "Scaffale B1", "Forno Fratelli Riva",
     "Paolo Riva", "02 8845 3190", "DDT n. 412", "Ricevuta bancaria", -1,
     "Ritirare dal banco la merce scaduta", true},
    {"PAS031", "Spaghetti di semola 500 g", "0,58", "0,99", "120", "30", "Pacco in cartone",
     "Alimentari", "Pasta di semola di grano duro, trafilata al bronzo", "Scaffale B3",
     "Pastificio Conca d'Oro", "Giulia Ferraro", "081 734 2251", "Fattura n. 2207",
     "Bonifico a 60 giorni", 410, "", true},
    {"OLI002", "Olio extravergine di oliva 1 l", "6,40", "9,90", "22", "6", "Bottiglia in vetro",
     "Alimentari", "Estratto a freddo", "Scaffale C1", "Frantoio San Michele", "Antonio Leone",
     "0883 49 1023", "Fattura n. 318", "Bonifico a 30 giorni", 300, "", false},
    {"BEV107", "Acqua minerale naturale 6 x 1,5 l", "1,45", "2,29", "35", "10",
     "Confezione da sei bottiglie", "Bevande", "Oligominerale, basso contenuto di sodio",
     "Deposito", "Fonti Alpine S.p.A.", "Luca Bianchi", "0342 71 5560", "DDT n. 5521",
     "Ricevuta bancaria", 200, "", true},
    {"BEV233", "Succo di albicocca 3 x 200 ml", "1,10", "1,85", "18", "6", "Brick in confezione",
     "Bevande", "Senza zuccheri aggiunti", "Scaffale D2", "Frutteti del Sole S.r.l.",
     "Sara Colombo", "051 63 2719", "Fattura n. 940", "Bonifico a 30 giorni", 21, "", true},
    {"VER010", "Lattuga romana in busta 250 g", "0,85", "1,49", "12", "4", "Busta", "Ortofrutta",
     "Lavata e pronta da consumare", "Frigorifero 2", "Orti di Pianura", "Davide Marchi",
     "0522 91 4407", "DDT n. 188", "Contanti alla consegna", 3, "", true},
    {"DET044", "Detersivo piatti al limone 1 l", "1,20", "2,19", "3", "5", "Flacone", "Detersivi",
     "Sgrassatore, profumo di limone", "Scaffale E1", "Chimica Lariana S.r.l.", "Roberto Sala",
     "031 26 8834", "Fattura n. 77", "Ricevuta bancaria", 700, "Riordinare con il prossimo carico",
     true},
    {"COS019", "Crema mani alla calendula 75 ml", "2,30", "4,50", "10", "3", "Tubetto", "Cosmetici",
     "Per pelli secche", "Espositore cassa", "Erboristeria Valverde", "Chiara Fontana",
     "0461 23 9078", "Fattura n. 56", "Bonifico a 60 giorni", 27, "", false},
    {"FAR003", "Cerotti assortiti 20 pezzi", "1,60", "3,20", "15", "5", "Scatola", "Parafarmaci",
     "Ipoallergenici, misure assortite", "Espositore cassa", "Sanitaria Adriatica", "Fabio Conti",
     "071 88 4102", "Fattura n. 603", "Bonifico a 30 giorni", 12, "", true},
};

TSchedaProdotto cardOf(const ExampleProduct& p, QDate day)
{
    TSchedaProdotto card;
    const auto set = [&card](Field field, const char* text) {
        card.setField(field, QString::fromUtf8(text));
    };
    set(Field::Codice, p.code);
    set(Field::Costo, p.cost);
    set(Field::Nome, p.name);
    set(Field::Giacenza, p.stock);
    set(Field::Avviso, p.threshold);
    set(Field::UM, p.look);
    set(Field::Tipologia, p.category);
    set(Field::Caratteristiche, p.features);
    set(Field::Collocazione, p.place);
    set(Field::Ditta, p.supplier);
    set(Field::Agente, p.agent);
    set(Field::Recapito, p.phone);
    set(Field::Documento, p.document);
    set(Field::Pagamento, p.payment);
    card.setField(Field::DataSca, dateText(day.addDays(p.expiresInDays)));
    set(Field::Note, p.notes);
    set(Field::Prezzo, p.price);
    card.setField(Field::Pagato, p.paid ? kPagatoSi : kPagatoNo);
    return card;
}

} // namespace

int writeExampleArchive(QDate day)
{
    Archive archive = Archive::OpenArchive();
    for (const ExampleProduct& product : kProducts)
        archive.AppendCard(cardOf(product, day));
    archive.CloseArchive();
    return int(std::size(kProducts));
}
