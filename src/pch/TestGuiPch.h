// Precompiled header of the window tests: the widgets set plus the test framework.
#pragma once
#include "GuiPch.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
