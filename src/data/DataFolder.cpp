/*
 * Closes each table in tables_, where DiskTable's constructor registers itself.
 */
#include "DataFolder.h"

#include "DiskTable.h"

namespace clavix {

void DataFolder::CloseDataSets() {
    for (DiskTable* table : tables_) {
        table->Close();
    }
}

}  // namespace clavix
