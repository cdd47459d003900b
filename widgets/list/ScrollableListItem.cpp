#include "widgets/list/ScrollableListItem.h"

int compareItemNamesNatural (const ScrollableListItem& first, const ScrollableListItem& second)
{
    return first.name.compareNatural (second.name, false);
}
