/*
 * Compares two items by passing their names to NameOrder::compare(), whose result it returns
 * unchanged.
 */
#include "widgets/list/ScrollableListItem.h"

#include "base/NameOrder.h"

int compareItemNamesNatural (const ScrollableListItem& first, const ScrollableListItem& second)
{
    return NameOrder::compare (first.name, second.name);
}
