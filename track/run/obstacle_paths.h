// The obstacle templates' resource paths in YBObstacleType order; none outside the enumeration.
#pragma once

const char* ObstacleTemplatePath(int type);
