/*
 * Accepts any program id, since no outside program is started.
 */
#include "core/ExcelApplication.h"

bool CExcelApplication::CreateDispatch(const QString&) {
    return true;
}
