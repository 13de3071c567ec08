#include "card/photo_store.h"

#include "common/program_folder.h"

QString photoPath(int number)
{
    return programFile(QString::number(number) + QStringLiteral(".jpg"));
}
