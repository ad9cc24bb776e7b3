#pragma once

#include <string>
#include <vector>

namespace clavix {

class DiskTable;

// The folder from which the disk tables open their files.
class DataFolder {
public:
    explicit DataFolder(std::string name) : name_(std::move(name)) {}
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::string& name() const { return name_; }
    // Stored unchanged; it takes effect at the next open of a table.
    const std::string& DataPath() const { return dataPath_; }
    void setDataPath(std::string path) { dataPath_ = std::move(path); }
    // Closes every disk table that refers to this folder, open or not.
    void CloseDataSets();

private:
    friend class DiskTable;
    std::string name_;
    std::string dataPath_;
    std::vector<DiskTable*> tables_;
};

}  // namespace clavix
