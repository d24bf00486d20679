-- wrk script for the upload figures: each thread (one connection each, -t N -c N) uploads as
-- one player, a 20 KB zoo staged (task 3) then kept (task 6), again and again. The players'
-- proofs ("playerid=...&key=...") come one a line from the file in the environment variable
-- TOVU_BENCH_IDS, the form-encoded zoo from TOVU_BENCH_ZOO.
local ids = {}
for line in io.lines(os.getenv("TOVU_BENCH_IDS")) do
  ids[#ids + 1] = line
end
local next_id = 1

function setup(thread)
  thread:set("player", ids[next_id])
  next_id = next_id + 1
end

function init(args)
  local file = io.open(os.getenv("TOVU_BENCH_ZOO"), "rb")
  level = file:read("*a")
  file:close()
  count = 0
end

function request()
  count = count + 1
  local path = "/cgi-bin/vnx-online.pl"
  local form = {["Content-Type"] = "application/x-www-form-urlencoded"}
  if count % 2 == 1 then
    return wrk.format("POST", path, form, "task=3&" .. player .. "&level=" .. level)
  end
  return wrk.format("POST", path, form, "task=6&" .. player)
end
