/*
 * Puts a destination first in the services object's directory history; answers false once it has
 * gone.
 */
#include "app/ZQAppCommandStarterServices.h"

#include "app/ZQAppServices.h"

bool ZQAppCommandStarterServices::RecordDestination(const ZQPath& directory)
{
    ZQAppServices* services = ZQAppServices::GetExistingInstance();
    return services && services->RecordDestination(directory);
}
