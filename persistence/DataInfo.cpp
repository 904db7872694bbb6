/*
 * Copies the live board's cells and clock into a record.
 */
#include "persistence/DataInfo.h"

#include "persistence/Data.h"

namespace wp {

DataInfo::DataInfo(const Data& data) : CatType(data.CatType.begin(), data.CatType.end()), time(data.time) {}

}  // namespace wp
