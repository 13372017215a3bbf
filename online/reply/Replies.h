// Every reply record and envelope of the game server, and the strict reader that fills them.
#pragma once

#include "online/reply/LoginRecords.h"
#include "online/reply/RankRecords.h"
#include "online/reply/ReplyReader.h"
#include "online/reply/WithdrawRecords.h"
