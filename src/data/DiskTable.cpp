/*
 * Gives a record-at-a-time cursor over one DBF table. Open finds the file from the table name and
 * the DataFolder's path, opens it with DbfFile, binds each declared field to a file field or to a
 * lookup into another DiskTable, then reads record 0. First and Next move current_ and reread the
 * record. Fields parses plain fields on each call, while lookup results are computed once per
 * record. Each table registers in its folder so that CloseDataSets can close it.
 */
#include "DiskTable.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <variant>

#include "DataFolder.h"
#include "DbError.h"
#include "FieldReader.h"
#include "FileAccess.h"
#include "HostPath.h"
#include "TextRules.h"

namespace clavix {

// Registers in the folder's list. The folder is held by reference and must outlive the table,
// whose destructor removes the entry again.
DiskTable::DiskTable(std::string componentName, DataFolder& folder, std::string tableName,
                     std::vector<DeclaredField> fields, bool turboRead)
    : name_(std::move(componentName)),
      folder_(folder),
      tableName_(std::move(tableName)),
      declared_(std::move(fields)),
      turboRead_(turboRead) {
    folder_.tables_.push_back(this);
}

DiskTable::~DiskTable() {
    auto& tables = folder_.tables_;
    tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
}

void DiskTable::setTableName(std::string tableName) {
    if (isActive()) {
        throw DbError("Cannot perform this operation on an open table");
    }
    tableName_ = std::move(tableName);
}

// A table name containing \, / or : supplies its own folder, and the DataPath is ignored.
// Otherwise the DataPath is used, or the current directory when the DataPath is empty. Example:
// sales with C:\POS gives C:\POS\sales.DBF.
std::string DiskTable::fullFileName() const {
    std::string folder;
    std::string file = tableName_;
    const auto lastSeparator = tableName_.find_last_of("\\/:");
    if (lastSeparator != std::string::npos) {
        folder = tableName_.substr(0, lastSeparator + 1);
        file = tableName_.substr(lastSeparator + 1);
    } else {
        folder = folder_.DataPath();
        if (folder.empty()) {
            folder = utf8Text(std::filesystem::current_path());
        }
    }
    if (!folder.empty() && !isPathSeparator(folder.back())) {
        // A folder written with forward slashes (a host path) keeps them.
        const bool hostStyle =
            folder.find('/') != std::string::npos && folder.find('\\') == std::string::npos;
        folder += hostStyle ? '/' : '\\';
    }
    // Any dot in the file name counts as an extension, so .DBF is added only to a name without
    // one.
    if (file.find('.') == std::string::npos) {
        file += ".DBF";
    }
    return folder + file;
}

void DiskTable::Open() {
    openAfterRecords(0);
}

// records is passed on as recordsWritten, so a reopen can skip the reserved-space scan over
// records already read. The call does nothing when the table is already active.
void DiskTable::openAfterRecords(std::uint32_t records) {
    if (isActive()) {
        return;
    }
    if (tableName_.empty()) {
        throw DbError(name_ + " : Missing TableName property");
    }
    const std::string fullName = fullFileName();
    const std::filesystem::path path = existingTableFile(fullName);
    try {
        file_ = DbfFile::open(path, records);
    } catch (const DbfFormatError&) {
        throw DbError("Unable to open table: " + hostPathText(fullName));
    }
    // No file means the path exists but would not open; unableToOpenTable tries again to name the
    // reason.
    if (!file_) {
        throw unableToOpenTable(fullName, path);
    }
    try {
        bindFields();
    } catch (...) {
        Close();
        throw;
    }
    First();
}

// Finds the file ignoring letter case. The error_code overload keeps is_regular_file from
// throwing, and any failure gives the does-not-exist message.
std::filesystem::path existingTableFile(const std::string& fullName) {
    const auto path = resolveIgnoringCase(toHostPath(fullName));
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(*path, error)) {
        throw DbError("Table, file or directory does not exist.\rFile: " + hostPathText(fullName));
    }
    return *path;
}

DbError unableToOpenTable(const std::string& fullName, const std::filesystem::path& path) {
    const std::string message = "Unable to open table: " + hostPathText(fullName);
    // A second open, made only to learn why the first failed; if it now succeeds, the message
    // gives no reason.
    const auto opened = ReadOnlyFile::openOrRefuse(path);
    if (const auto* refusal = std::get_if<FileRefusal>(&opened)) {
        switch (*refusal) {
            case FileRefusal::NoPermission:
                return DbError(message + "\nIt cannot be read: permission denied");
            case FileRefusal::Missing:
                return DbError(message + "\nIt no longer exists");
            case FileRefusal::CannotOpen:
                return DbError(message + "\nThe system does not let it be opened");
            default:
                return DbError(message + "\nIt is " + std::string(refusalText(*refusal)));
        }
    }
    return DbError(message);
}

// bound_ is built in the order of declared_, so a position means the same field in both.
void DiskTable::bindFields() {
    bound_.clear();
    for (const auto& declared : declared_) {
        BoundField field{declared.def, -1, declared.lookup, -1};
        if (declared.lookup) {
            const Lookup& lookup = *declared.lookup;
            // The key is found by exact name among the declared fields, and the last match wins.
            for (std::size_t i = 0; i < declared_.size(); ++i) {
                if (declared_[i].def.name == lookup.keyField) {
                    field.keyPosition = static_cast<int>(i);
                }
            }
            if (field.keyPosition < 0) {
                throw DbError(name_ + ": Field '" + lookup.keyField + "' not found");
            }
            // Opens the other table, which does nothing if it is already active, so that its
            // fields can be checked.
            lookup.table->Open();
            for (const auto& needed : {lookup.matchedField, lookup.resultField}) {
                if (lookup.table->fieldIndex(needed) < 0) {
                    throw DbError(lookup.table->name() + ": Field '" + needed + "' not found");
                }
            }
        } else {
            field.fileField = file_->fieldIndex(declared.def.name);
            const DbfFieldDescriptor* fileField =
                field.fileField >= 0 ? &file_->fields()[field.fileField] : nullptr;
            if (fileField == nullptr || !fileField->kind) {
                throw DbError(name_ + ": Field '" + declared.def.name + "' not found");
            }
            if (!sameFamily(declared.def.kind, *fileField->kind)) {
                throw DbError(name_ + ": Type mismatch for field '" + declared.def.name +
                              "', expecting: " + std::string(kindName(declared.def.kind)) +
                              " actual: " + std::string(kindName(*fileField->kind)));
            }
            if (declared.def.kind == FieldKind::String) {
                // Example: a declared size of 40 against a 30-byte file field binds with size 30.
                field.def.size = std::min(field.def.size, fileField->width);
            }
        }
        bound_.push_back(std::move(field));
    }
}

void DiskTable::Close() {
    file_.reset();
    bound_.clear();
    record_.clear();
    lookupValues_.clear();
    current_ = 0;
    eof_ = true;
}

bool DiskTable::IsEmpty() const {
    return !file_ || file_->recordCount() == 0;
}

std::optional<DbfFileMark> DiskTable::fileMark() const {
    if (!file_) {
        return std::nullopt;
    }
    return file_->mark();
}

void DiskTable::First() {
    moveTo(0);
}

// No range check here: a record past the count makes readCurrentRecord set eof_.
void DiskTable::moveTo(std::uint32_t record) {
    current_ = record;
    readCurrentRecord();
}

void DiskTable::Next() {
    if (eof_) {
        return;
    }
    // At the last record Eof turns true without a read, and current_ stays on that record.
    if (current_ + 1 >= file_->recordCount()) {
        eof_ = true;
        return;
    }
    ++current_;
    readCurrentRecord();
}

bool DiskTable::Eof() const {
    return !file_ || eof_;
}

void DiskTable::readCurrentRecord() {
    // Lookup values are computed here once per record and cached, while plain fields are parsed
    // from record_ on each Fields call.
    eof_ = !file_ || file_->readRecords(current_, 1, record_) == 0;
    lookupValues_.assign(bound_.size(), Value());
    if (eof_) {
        return;
    }
    for (std::size_t i = 0; i < bound_.size(); ++i) {
        if (bound_[i].lookup) {
            lookupValues_[i] = evaluateLookup(bound_[i], record_.data());
        }
    }
}

Value DiskTable::readField(const BoundField& field, const char* record) const {
    const DbfFieldDescriptor& stored = file_->fields()[field.fileField];
    const std::string_view bytes(record + stored.offset, static_cast<std::size_t>(stored.width));
    switch (field.def.kind) {
        case FieldKind::String:
            return Value::text(cutToSize(readText(bytes), field.def.size));
        case FieldKind::SmallInt: {
            const auto number =
                stored.type == 'I' ? readBinarySmallInt(bytes) : readSmallInt(bytes);
            return number ? Value::smallInt(*number) : Value();
        }
        case FieldKind::Float: {
            const auto number = readFloat(bytes);
            return number ? Value::number(*number) : Value();
        }
        case FieldKind::Date: {
            const StoredDate date = readDate(bytes);
            if (date.state == DateState::Invalid) {
                failInvalidDate({fullFileName(), std::uint64_t{current_} + 1, field.def.name},
                                bytes);
            }
            // A date in any state other than Valid reads as null.
            return date.state == DateState::Valid ? Value::date(date.date) : Value();
        }
        default:
            return {};
    }
}

Value DiskTable::evaluateLookup(const BoundField& field, const char* record) const {
    const Lookup& lookup = *field.lookup;
    if (!lookup.table->isActive() || field.keyPosition < 0) {
        return {};
    }
    const Value key = readField(bound_[field.keyPosition], record);
    const Value result = lookup.table->lookUp(lookup.table->fieldIndex(lookup.matchedField), key,
                                              lookup.table->fieldIndex(lookup.resultField));
    // The result is converted to text and cut to this field's size.
    return result.isNull() ? Value() : Value::text(cutToSize(result.AsString(), field.def.size));
}

Value DiskTable::Fields(int position) const {
    // While the table is closed bound_ is empty, so every position throws.
    if (position < 0 || static_cast<std::size_t>(position) >= bound_.size()) {
        throw DbError("List index out of bounds (" + std::to_string(position) + ")");
    }
    // Past the last record every field reads as null.
    if (Eof()) {
        return {};
    }
    const BoundField& field = bound_[position];
    return field.lookup ? lookupValues_[position] : readField(field, record_.data());
}

Value DiskTable::FieldByName(std::string_view fieldName) const {
    for (std::size_t i = 0; i < declared_.size(); ++i) {
        // Names match ignoring ASCII case, the first declared one winning, and the position is
        // then used to index bound_.
        if (equalsIgnoringAsciiCase(declared_[i].def.name, fieldName)) {
            return Fields(static_cast<int>(i));
        }
    }
    throw DbError(name_ + ": Field '" + std::string(fieldName) + "' not found");
}

std::vector<FieldDef> DiskTable::fieldDefs() const {
    std::vector<FieldDef> defs;
    // An open table reports its bound definitions, with string sizes clipped to the file; a closed
    // one reports its declared definitions.
    if (!bound_.empty()) {
        for (const auto& field : bound_) {
            defs.push_back(field.def);
        }
        return defs;
    }
    for (const auto& declared : declared_) {
        defs.push_back(declared.def);
    }
    return defs;
}

}  // namespace clavix
