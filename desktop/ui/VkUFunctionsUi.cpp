/*
 * Searches a combo box for the first entry whose item data converts to the wanted number, or gives
 * -1.
 */
#include <QtWidgets/QComboBox>

#include "util/VkUFunctions.h"

long CVkUFunctions::FindItemDataInComboBox(long lItemData, QComboBox* pComboBox) {
    if (!pComboBox) return -1;
    for (int i = 0; i < pComboBox->count(); ++i) {
        bool ok = false;
        const qlonglong data = pComboBox->itemData(i).toLongLong(&ok);
        if (ok && data == lItemData) return i;
    }
    return -1;
}
