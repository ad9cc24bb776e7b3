/*
 * Linear, first-match lookups over a template's bands and objects, plus the row-shading script
 * that flips a background fill on each call.
 */
#include "ReportTemplate.h"

namespace clavix {

ReportObject* ReportTemplate::FindObject(QStringView name) {
    for (Band& band : bands) {
        for (ReportObject& object : band.objects) {
            if (name.compare(object.name, Qt::CaseInsensitive) == 0) {
                return &object;
            }
        }
    }
    return nullptr;
}

const Band* ReportTemplate::band(BandKind kind) const {
    for (const Band& candidate : bands) {
        if (candidate.kind == kind) {
            return &candidate;
        }
    }
    return nullptr;
}

void BandBackOnBeforePrint(ReportObject& bandBack) {
    // Any fill other than cl3DLight, not only no fill, becomes cl3DLight. cl3DLight becomes no
    // fill.
    bandBack.fill = bandBack.fill == cl3DLight ? clNone : cl3DLight;
}

}  // namespace clavix
