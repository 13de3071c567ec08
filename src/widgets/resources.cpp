#include "widgets/resources.h"

#include <QtGlobal>

void initArtwork()
{
    Q_INIT_RESOURCE(art);
}
