#pragma once
// The grid whose cells are plain scene objects.

#include "kavo/gameutil/GridRepGenereic.h"
#include "kavo/gameutil/MultiDimensionalSceneObjectArray.h"

namespace KavoUtils::GameUtil {

class GridRep : public GridRepGenereic<engine::Object, MultiDimensionalSceneObjectArray> {};

}  // namespace KavoUtils::GameUtil
