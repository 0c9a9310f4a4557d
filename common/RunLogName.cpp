// The names of a run's files.
#include "common/RunLogName.h"

CString RunFileName(const RunStamp& stamp, const char* what) {
    CString name;
    name.Format("ScrivoSetup_%04d%02d%02d_%02d%02d%02d_%lu%s", stamp.year, stamp.month, stamp.day,
                stamp.hour, stamp.minute, stamp.second, stamp.pid, what);
    return name;
}

CString RowInstallLogSuffix(int row) {
    CString suffix;
    suffix.Format("_row%d_install.log", row);
    return suffix;
}

CString RowRemovalLogSuffix(int row) {
    CString suffix;
    suffix.Format("_row%d_removal.log", row);
    return suffix;
}
