// Precompiled header of the core tests: the core set plus the test framework.
#pragma once
#include "CorePch.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
