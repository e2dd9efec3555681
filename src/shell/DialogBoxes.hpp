#pragma once
// The error, message and wait boxes.
#include "shell/ERRORMESSAGE.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/PLEASEWAIT.hpp"
