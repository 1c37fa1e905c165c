#include "app/pictures.h"
#include "project/status.h"

namespace Status {

const QPixmap *picture(int code)
{
    switch (code) {
    case 0:
        return Pictures::clockIcon();
    case 1:
        return Pictures::holdIcon();
    case 2:
        return Pictures::sentIcon();
    case 3:
        return Pictures::overdueIcon();
    case 4:
        return Pictures::paidIcon();
    default:
        return nullptr;
    }
}

}
