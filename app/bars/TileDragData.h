#pragma once

#include <QString>
#include <QStringList>

#include "app/bars/TileDrop.h"

class QMimeData;

namespace quorvel {

// What a tile drag carries and what rows and bars take from a drag. A tile drag carries nothing
// about the tile (the bars' state names it) and leaves the application with nothing another
// program understands; its format holds a token made once per process, so a drag that only
// claims the format, from another process, is not taken for one of ours.
class TileDragData {
public:
    // The private format of a tile drag.
    static QString tileDragType();
    // The formats rows and bars accept, in order: the tile drag's, then a list of URLs.
    static const QStringList& barDropTypes();

    // The data of one new tile drag; the caller (the drag) owns it.
    static QMimeData* tileItemProvider();
    // Whether `data` is a tile drag started in this process.
    static bool isOwnTileDrag(const QMimeData& data);
    // Whether a bar takes the drag at all: one of our tile drags, or a list of URLs.
    static bool carriesBarDrop(const QMimeData& data);
    // The local files among the URLs of `data`, in order; every other URL is left out.
    static TileDrop::Info dropInfo(const QMimeData& data);
};

}  // namespace quorvel
