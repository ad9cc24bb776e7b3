#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <stdexcept>

#include "BuiltReport.h"

namespace clavix {

// A built report in Clavix's own report file format (docs/report-format.md): every page with
// its settings and primitives, so that a report opens without the rows it was built from.

// A file that cannot be read as a report; the message says why.
class ReportFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Version 2 adds what the report is of (its subject); version 1 files still read, without one.
inline constexpr quint16 kReportFormatVersion = 2;
inline constexpr quint16 kOldestReportFormatVersion = 1;

QByteArray reportBytes(const BuiltReport& report);
// Throws ReportFileError for anything but a whole, sound report of a known version.
BuiltReport reportFromBytes(QByteArrayView bytes);

// Writes the whole file or, on failure, leaves what was there; throws ReportFileError.
void saveReport(const BuiltReport& report, const QString& fileName);
// Throws ReportFileError naming the file.
BuiltReport openReport(const QString& fileName);
// Reads no more than a report's first bytes: throws ReportFileError, as openReport would, for
// what is no report file of a version this one reads, and returns at once for the rest.
void checkReportFileStart(const QString& fileName);

}  // namespace clavix
