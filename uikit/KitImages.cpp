/*
 * Draws the numbered pictures from the application's current QStyle, so they follow its look;
 * nothing is cached, each call asks the style again.
 */
#include "uikit/KitImages.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

namespace uikit {

QIcon KitImage(int image) {
    QStyle* style = QApplication::style();
    switch (image) {
    case 0: return style->standardIcon(QStyle::SP_DirClosedIcon);
    case 1: return style->standardIcon(QStyle::SP_DirOpenIcon);
    case 4: return style->standardIcon(QStyle::SP_FileLinkIcon);
    case 10: return style->standardIcon(QStyle::SP_TrashIcon);
    case 22: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    // Negative numbers land here too, so every image number yields an icon request.
    default: return style->standardIcon(QStyle::SP_FileIcon);
    }
}

QIcon KitListImage(int) { return QApplication::style()->standardIcon(QStyle::SP_FileIcon); }

}  // namespace uikit
