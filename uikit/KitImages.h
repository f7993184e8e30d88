// The pictures behind the image numbers that the windows give nodes,
// entries, items and buttons. Numbers without a picture of their own get a
// plain document.
#pragma once

#include <QtGui/QIcon>

namespace uikit {

// 0 closed folder, 1 open folder, 4 shortcut, 10 delete, 22 edit, others a
// document.
QIcon KitImage(int image);
// The pictures of list entries (the tree's images are folders; an entry is
// a document whatever its number).
QIcon KitListImage(int image);

}  // namespace uikit
