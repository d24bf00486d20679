#!/usr/bin/env python3
"""The online server's figures (a benchmark, not a test), printed as a Markdown table.

    python3 tools/online/bench/figures.py [BUILD_DIR]      (default: build)

Runs the built tovu-online-server on loopback, pinned to cores 0-3, with wrk pinned to 4-7:
- the zoo list (task 1) at 64 connections beside nginx serving a static file of the same size,
  as requests a second and p99, and their ratios to nginx's;
- uploads (a 20 KB zoo: task 3 then task 6) at 64 connections, on SQLite, then on a PostgreSQL
  cluster of the script's own (scripts/postgres-cluster.sh);
- 200 kill -9 of the server during a stream of uploads: every upload answered "ok" is served
  whole after the restarts, none torn;
- with 100,000 players and zoos stored (SQLite): the zoo list and the gallery's first and
  5,000th page at 64 connections beside nginx serving each reply as a static file, in one run;
- kill -9 during a stream of zoo and picture uploads, on SQLite and on PostgreSQL, with every
  answered zoo and picture checked after every restart;
- 100 slow clients trickling their headers while a normal client asks for the list;
- a 100 MB body, refused on its headers.
Everything it starts it stops; its folders are removed. TOVU_BENCH_ONLY=kills runs only the
kills, TOVU_BENCH_ONLY=list,uploads only the list and the SQLite uploads, TOVU_BENCH_ONLY=gallery
the 100,000 zoos, TOVU_BENCH_ONLY=checked-kills the kills checked after each restart
(TOVU_BENCH_KILLS of them on each database, 200), TOVU_BENCH_ONLY=guards only the limits (a key
guessed at the allowed rate, one address filling the disk, 1,000 idle sockets from one address
while another is served); TOVU_BENCH_SECONDS sets
each wrk run's length (10); TOVU_BENCH_SERVER_CORES and TOVU_BENCH_CLIENT_CORES the cores (as
taskset takes them) of the servers and of wrk, on a machine whose other cores are busy."""
import os, random, re, shutil, signal, socket, sqlite3, struct, subprocess, sys, tempfile, threading, time
import urllib.error, urllib.parse, urllib.request, zlib

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build"))
SERVER = os.path.join(BUILD, "tovu-online-server")
GAME_DATA = os.path.join(BUILD, "data")
SERVER_CORES = os.environ.get("TOVU_BENCH_SERVER_CORES", "0-3")
CLIENT_CORES = os.environ.get("TOVU_BENCH_CLIENT_CORES", "4-7")


def core_count(cores):
    count = 0
    for part in cores.split(","):
        first, _, last = part.partition("-")
        count += int(last or first) - int(first) + 1
    return count


# The server's threads and nginx's workers, one a core of theirs.
SERVER_THREADS = core_count(SERVER_CORES)
DURATION = os.environ.get("TOVU_BENCH_SECONDS", "10")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    # limits: the server's own options for them; by default none, for the throughput figures.
    NO_LIMITS = ["--rate-limit", "0", "--new-players-per-hour", "0", "--pictures-per-hour", "0",
                 "--connections-per-address", "1024"]

    def __init__(self, data, database="sqlite:", limits=None):
        self.data, self.database, self.port, self.proc = data, database, free_port(), None
        self.limits = Server.NO_LIMITS if limits is None else limits

    def start(self):
        self.proc = subprocess.Popen(
            ["taskset", "-c", SERVER_CORES, SERVER, "--data", self.data, "--listen", f"127.0.0.1:{self.port}",
             "--database", self.database, "--game-data", GAME_DATA, "--threads", str(SERVER_THREADS)] + self.limits,
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        line = self.proc.stderr.readline().decode()
        if "listening on" not in line:
            raise SystemExit("the server did not start: " + line)
        threading.Thread(target=self.proc.stderr.read, daemon=True).start()

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()

    def stop(self):
        self.proc.terminate()
        self.proc.wait()

    def script(self):
        return f"http://127.0.0.1:{self.port}/cgi-bin/vnx-online.pl"


def ask(url, data=None, timeout=10):
    with urllib.request.urlopen(url, data=data, timeout=timeout) as reply:
        return reply.status, reply.read()


# A new player's proof, "playerid=...&key=...", as the game sends it with each change.
def new_player(server, name):
    status, body = ask(server.script() + "?task=2&playername=" + urllib.parse.quote(name))
    found = re.search(rb"<id>(\d+)</id><key>(\w+)</key>", body)
    return "playerid=%s&key=%s" % (found.group(1).decode(), found.group(2).decode())


def upload(server, player, level):
    form = ("task=3&%s&level=%s" % (player, urllib.parse.quote(level, safe=""))).encode()
    ask(server.script(), form)
    return ask(server.script(), ("task=6&" + player).encode())[0] == 200


def zoo_of_20kb():
    level = open(os.path.join(GAME_DATA, "level0.tovu2")).read()
    # Comment lines, which the game's reader passes over, bring it to 20 KB.
    pad = 20 * 1024 - len(level)
    head, rest = level.split("\n", 2)[:2], level.split("\n", 2)[2]
    return "\n".join(head) + "\n" + ("// " + "x" * 76 + "\n") * (pad // 80) + rest


def wrk(url, connections, threads, script=None, env=None):
    args = ["taskset", "-c", CLIENT_CORES, "wrk", f"-t{threads}", f"-c{connections}", f"-d{DURATION}s", "--latency"]
    if script:
        args += ["-s", script]
    out = subprocess.run(args + [url], capture_output=True, text=True, env={**os.environ, **(env or {})}).stdout
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    p99 = re.search(r"99%\s+([\d.]+)(us|ms|s)", out)
    p99ms = float(p99.group(1)) * {"us": 0.001, "ms": 1.0, "s": 1000.0}[p99.group(2)]
    errors = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
    return rate, p99ms, int(errors.group(1)) if errors else 0


def cpu_seconds(pids):
    """The user and system time the processes have taken so far."""
    total = 0
    for pid in pids:
        fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
        total += int(fields[11]) + int(fields[12])
    return total / os.sysconf("SC_CLK_TCK")


def with_workers(pid):
    """The process and its children (nginx's workers)."""
    return [pid] + [int(p) for p in os.listdir("/proc") if p.isdigit() and os.path.exists(f"/proc/{p}/stat")
                    and open(f"/proc/{p}/stat").read().rsplit(")", 1)[1].split()[1] == str(pid)]


def wrk_with_cpu(url, connections, threads, pids):
    """wrk's figures and the microseconds of CPU the serving processes took a request: on a
    machine whose other cores are busy, the rate moves with what the others take, this less."""
    before = cpu_seconds(pids)
    rate, p99, errors = wrk(url, connections, threads)
    return rate, p99, errors, (cpu_seconds(pids) - before) / max(rate * float(DURATION), 1.0) * 1e6


def nginx_static(folder, body, name="list.xml"):
    root = os.path.join(folder, "www")
    os.makedirs(root)
    open(os.path.join(root, name), "wb").write(body)
    port = free_port()
    conf = os.path.join(folder, "nginx.conf")
    open(conf, "w").write(f"""worker_processes {SERVER_THREADS};
pid {folder}/nginx.pid;
error_log {folder}/error.log;
daemon off;
events {{ worker_connections 1024; }}
http {{
  access_log off;
  client_body_temp_path {folder}/body; proxy_temp_path {folder}/proxy; fastcgi_temp_path {folder}/fcgi;
  uwsgi_temp_path {folder}/uwsgi; scgi_temp_path {folder}/scgi;
  server {{ listen 127.0.0.1:{port}; root {root}; }}
}}
""")
    os.chmod(folder, 0o755)
    proc = subprocess.Popen(["taskset", "-c", SERVER_CORES, "nginx", "-c", conf, "-p", folder],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        try:
            ask(f"http://127.0.0.1:{port}/{name}")
            break
        except OSError:
            time.sleep(0.05)
    return proc, f"http://127.0.0.1:{port}/{name}"


def upload_figures(folder, database, zoo):
    server = Server(os.path.join(folder, "uploads-" + database[:6].strip(":")), database)
    server.start()
    ids = [new_player(server, "p%d" % i) for i in range(64)]
    open(os.path.join(folder, "ids"), "w").write("\n".join(ids) + "\n")
    open(os.path.join(folder, "zoo.form"), "w").write(urllib.parse.quote(zoo, safe=""))
    rate, p99, errors = wrk(server.script(), 64, 64, os.path.join(os.path.dirname(__file__), "upload.lua"),
                            {"TOVU_BENCH_IDS": os.path.join(folder, "ids"),
                             "TOVU_BENCH_ZOO": os.path.join(folder, "zoo.form")})
    server.stop()
    # Two requests make an upload.
    return rate / 2, p99, errors


class Numbers:
    """The uploads' numbers, one each, shared by the streams."""

    def __init__(self):
        self.lock, self.last = threading.Lock(), 0

    def next(self):
        with self.lock:
            self.last += 1
            return self.last


def kill_during(server, players, stream):
    """One round: each player's stream of uploads runs until a kill -9 of the server at a random
    moment; the server is started again."""
    stop = threading.Event()
    threads = [threading.Thread(target=stream, args=(p, stop)) for p, _ in players]
    for t in threads:
        t.start()
    time.sleep(random.uniform(0.05, 0.3))
    server.kill()
    stop.set()
    for t in threads:
        t.join()
    server.start()


def listed_zoos(server):
    """The game's list: each zoo's id by its player's name."""
    body = ask(server.script() + "?task=1")[1]
    return dict((name.decode(), int(zid)) for zid, name in
                re.findall(rb"<zoo><id>(\d+)</id><name>(\w+)&#39;s zoo</name></zoo>", body))


def kill_figures(folder, rounds=200):
    server = Server(os.path.join(folder, "kills"))
    server.start()
    players = [(new_player(server, "k%d" % i), "k%d" % i) for i in range(8)]
    base = open(os.path.join(GAME_DATA, "level0.tovu2")).read()
    version, rest = base.split("\n", 2)[:2], base.split("\n", 2)[2]
    texts, confirmed, lock = {}, {}, threading.Lock()
    numbers = Numbers()

    def level(n):
        return "\n".join(version) + "\n// upload %d\n" % n + rest

    def stream(player, stop):
        while not stop.is_set():
            n = numbers.next()
            try:
                if upload(server, player, level(n)):
                    with lock:
                        confirmed[player] = max(confirmed.get(player, 0), n)
            except OSError:
                time.sleep(0.01)

    for _ in range(rounds):
        kill_during(server, players, stream)
    listed = listed_zoos(server)
    lost = torn = 0
    for player, name in players:
        if player not in confirmed:
            continue
        if name not in listed:
            lost += 1
            continue
        data = ask(server.script() + "?task=5&id=%d" % listed[name])[1].decode()
        served = re.search(r"<data>(.*)</data>", data, re.S).group(1)
        marker = int(re.search(r"// upload (\d+)", served).group(1))
        # A later upload may have been kept as the kill cut its answer off; never an earlier one.
        if marker < confirmed[player]:
            lost += 1
        elif served.replace("&#39;", "'").replace("&quot;", '"').replace("&lt;", "<").replace("&gt;", ">").replace(
                "&amp;", "&") != level(marker):
            torn += 1
    server.stop()
    return rounds, numbers.last, sum(1 for p, _ in players if p in confirmed), lost, torn


def slow_client_figure(folder):
    server = Server(os.path.join(folder, "slow"))
    server.start()
    slow = []
    for _ in range(100):
        s = socket.create_connection(("127.0.0.1", server.port))
        s.sendall(b"GET /cgi-bin/vnx-online.pl?task=1 HTTP/1.1\r\nHo")
        slow.append(s)
    start = time.monotonic()
    ask(server.script() + "?task=1")
    normal = time.monotonic() - start
    # They trickle on, a byte each half second, until the request deadline closes them.
    closed_after = None
    start = time.monotonic()
    while closed_after is None and time.monotonic() - start < 30:
        time.sleep(0.5)
        for s in slow:
            try:
                s.sendall(b"s")
            except OSError:
                closed_after = time.monotonic() - start
                break
    for s in slow:
        s.close()
    server.stop()
    return normal * 1000, closed_after


def big_body_figure(folder):
    server = Server(os.path.join(folder, "big"))
    server.start()
    s = socket.create_connection(("127.0.0.1", server.port))
    start = time.monotonic()
    s.sendall(b"POST /cgi-bin/vnx-online.pl HTTP/1.1\r\nHost: x\r\nContent-Length: 104857600\r\n\r\n")
    s.settimeout(5)
    reply = s.recv(200)
    elapsed = time.monotonic() - start
    sent = 0
    try:
        chunk = b"a" * 65536
        while sent < 104857600:
            sent += s.send(chunk)
    except OSError:
        pass
    s.close()
    server.stop()
    return reply.split(b"\r\n")[0].decode(), elapsed * 1000, sent


def png_of_rows(width, height, rows, level=6):
    """An 8-bit RGB PNG of the filtered rows given."""

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, level)) + chunk(b"IEND", b""))


def game_png(width, height, n):
    """An 8-bit RGB PNG as the game writes its pictures, its pixels drawn from n."""
    rows = b"".join(b"\x00" + bytes(((x * 7 + n) & 255, (y * 5 + n // 256) & 255, (x + y + n) & 255)
                                    [c] for x in range(width) for c in range(3)) for y in range(height))
    return png_of_rows(width, height, rows)


def raw_request(port, text, source="127.0.0.1", timeout=10):
    """One request on a connection of its own from the loopback address given; its status, 0 for none."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout, source_address=(source, 0)) as s:
        s.sendall(text.encode() if isinstance(text, str) else text)
        reply = s.recv(65536)
    return int(reply[9:12]) if reply[:5] == b"HTTP/" else 0


def form_request(form):
    return ("POST /cgi-bin/vnx-online.pl HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\n\r\n%s" % (len(form), form))


def game_picture(width, height):
    """A PNG as the game writes its pictures (8-bit RGB), of noise, so that it hardly compresses."""
    rows = b"".join(b"\0" + os.urandom(width * 3) for _ in range(height))
    return png_of_rows(width, height, rows, 1)


def stored_zoos(folder, count):
    """A SQLite data folder holding count players, each with a zoo and a picture: the server makes
    the tables, then the rows go in directly (an upload each would take hours). The zoos' level
    texts are short stand-ins, which neither the list nor the gallery's pages read; each has its
    pets counted and its picture a thumbnail, as an upload leaves them."""
    data = os.path.join(folder, "many")
    server = Server(data)
    server.start()
    server.stop()
    db = sqlite3.connect(os.path.join(data, "online.sqlite"))
    ids = random.sample(range(1, 2 ** 31), 3 * count)
    players, zoos, pictures = ids[:count], ids[count:2 * count], ids[2 * count:]
    thumbnail = game_png(32, 24, 1)
    base = int(time.time() * 1e6) - count * 1000
    db.executemany("INSERT INTO players (id, name, created) VALUES (?, ?, ?)",
                   ((p, "keeper %d" % i, base + i) for i, p in enumerate(players)))
    db.executemany("INSERT INTO zoos (id, player_id, level, seq) VALUES (?, ?, ?, ?)",
                   ((z, p, b"// stand-in", base + i * 1000) for i, (z, p) in enumerate(zip(zoos, players))))
    db.executemany("INSERT INTO zoo_pets (zoo_id, pets) VALUES (?, ?)", ((z, "rabbit:3,cat:1,dino:1") for z in zoos))
    db.executemany("INSERT INTO pictures (id, player_id, png, seq) VALUES (?, ?, ?, ?)",
                   ((c, p, thumbnail, base + i * 1000) for i, (c, p) in enumerate(zip(pictures, players))))
    db.executemany("INSERT INTO thumbnails (picture_id, png, width, height) VALUES (?, ?, 32, 24)",
                   ((c, thumbnail) for c in pictures))
    db.execute("UPDATE list_version SET n = n + 1")
    db.commit()
    # The mark of the zoo before the 5,000th page: page n follows the zoo 8 (n - 1) from the newest.
    seq, zoo = db.execute("SELECT seq, id FROM zoos ORDER BY seq DESC, id DESC LIMIT 1 OFFSET ?",
                          (8 * 4999 - 1,)).fetchone()
    db.close()
    return data, "%d-%d" % (seq, zoo)


def gallery_figures(folder, count=100000):
    """The list and the gallery's first and 5,000th page over count stored zoos, each beside nginx
    serving the same reply as a static file, in one run."""
    data, mark = stored_zoos(folder, count)
    server = Server(data)
    server.start()
    base = f"http://127.0.0.1:{server.port}"
    pages = [("zoo list (task 1)", server.script() + "?task=1"), ("gallery, first page", base + "/gallery"),
             ("gallery, 5,000th page", base + "/gallery?before=" + mark + "&page=5000")]
    threads = core_count(CLIENT_CORES)
    rows = []
    for what, url in pages:
        body = ask(url)[1]
        nginx, static_url = nginx_static(os.path.join(folder, "nginx-" + str(len(rows))), body, "reply")
        own = wrk_with_cpu(url, 64, threads, [server.proc.pid])
        static = wrk_with_cpu(static_url, 64, threads, with_workers(nginx.pid))
        nginx.terminate()
        nginx.wait()
        rows.append((what, len(body), own, static))
    server.stop()
    return count, rows


def print_gallery(gallery):
    count, rows = gallery
    print(f"| {count} players and zoos stored (SQLite), 64 connections, wrk {core_count(CLIENT_CORES)} threads on "
          f"cores {CLIENT_CORES}, server and nginx {SERVER_THREADS} on {SERVER_CORES} | |")
    for what, size, own, static in rows:
        print(f"| {what}, {size} bytes | {own[0]:.0f} req/s, p99 {own[1]:.2f} ms, {own[2]} non-2xx, {own[3]:.1f} us CPU a "
              f"request; nginx {static[0]:.0f} req/s, p99 {static[1]:.2f} ms, {static[3]:.1f} us CPU a request; "
              f"{own[0] / static[0]:.0%} of nginx's rate, {own[3] / static[3]:.2f} times its CPU a request |")


def checked_kill_figures(folder, database, rounds):
    """kill -9 during streams of zoo and picture uploads; after every restart each player's
    newest answered zoo and picture (or a later one the kill cut the answer of) are served whole,
    and every picture kept is one that was sent."""
    server = Server(os.path.join(folder, "checked-kills-" + database[:6].strip(":")), database)
    server.start()
    players = [(new_player(server, "c%d" % i), "c%d" % i) for i in range(6)]
    base = open(os.path.join(GAME_DATA, "level0.tovu2")).read()
    version, rest = base.split("\n", 2)[:2], base.split("\n", 2)[2]
    lock = threading.Lock()
    numbers = Numbers()
    zoo_ok, picture_ok, sent = {}, {}, {}
    answered = [0, 0]

    def level(n):
        return "\n".join(version) + "\n// upload %d\n" % n + rest

    def send(proof, task, field, data, keep):
        form = ("task=%s&%s&%s=%s" % (task, proof, field, urllib.parse.quote(data, safe=""))).encode()
        return ask(server.script(), form)[0] == 200 and ask(server.script(), ("task=%s&%s" % (keep, proof)).encode())[0] == 200

    def stream(player, stop):
        while not stop.is_set():
            n = numbers.next()
            try:
                if n % 2:
                    if send(player, 3, "level", level(n), 6):
                        with lock:
                            zoo_ok[player] = max(zoo_ok.get(player, 0), n)
                            answered[0] += 1
                else:
                    png = game_png(64, 48, n)
                    with lock:
                        sent[png] = n
                    if send(player, 4, "image", png, 7):
                        with lock:
                            picture_ok[player] = max(picture_ok.get(player, 0), n)
                            answered[1] += 1
            except (OSError, urllib.error.HTTPError):
                time.sleep(0.01)

    lost = torn = checks = 0
    for _ in range(rounds):
        kill_during(server, players, stream)
        listed = listed_zoos(server)
        for player, name in players:
            if player not in zoo_ok:
                continue
            checks += 1
            if name not in listed:
                lost += 1
                continue
            served = re.search(r"<data>(.*)</data>", ask(server.script() + "?task=5&id=%d" % listed[name])[1].decode(), re.S).group(1)
            served = served.replace("&#39;", "'").replace("&quot;", '"').replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&")
            marker = re.search(r"// upload (\d+)", served)
            # A later upload may have been kept as the kill cut its answer off; never an earlier one.
            if not marker or int(marker.group(1)) < zoo_ok[player]:
                lost += 1
            elif served != level(int(marker.group(1))):
                torn += 1
            page = ask(f"http://127.0.0.1:{server.port}/gallery/zoo/%d" % listed[name])[1].decode()
            kept = re.findall(r'<a href="(/gallery/picture/\d+\.png)">', page)
            newest = None
            for i, path in enumerate(kept):
                checks += 1
                png = ask(f"http://127.0.0.1:{server.port}" + path)[1]
                if png not in sent:
                    torn += 1
                elif i == 0:
                    newest = sent[png]
            if player in picture_ok and (newest is None or newest < picture_ok[player]):
                lost += 1
    server.stop()
    return database, rounds, numbers.last, answered, checks, lost, torn


def print_checked_kills(figure):
    database, rounds, tried, answered, checks, lost, torn = figure
    print(f"| kill -9 during zoo and picture uploads, {'SQLite' if database == 'sqlite:' else 'PostgreSQL'}, "
          f"checked after every restart | {rounds} kills, "
          f"{tried} uploads tried, {answered[0]} zoos and {answered[1]} pictures answered ok; {checks} checks: "
          f"{lost} lost, {torn} torn |")


def checked_kills(folder):
    rounds = int(os.environ.get("TOVU_BENCH_KILLS", "200"))
    figures = [checked_kill_figures(folder, "sqlite:", rounds)]
    pg = subprocess.run(["bash", os.path.join(TOP, "scripts", "postgres-cluster.sh"), "start"],
                        capture_output=True, text=True, check=True).stdout.split("\n")
    try:
        figures.append(checked_kill_figures(folder, pg[1], rounds))
    finally:
        subprocess.run(["bash", os.path.join(TOP, "scripts", "postgres-cluster.sh"), "stop", pg[0]])
    return figures


def folder_bytes(folder):
    return sum(os.path.getsize(os.path.join(root, name)) for root, _, names in os.walk(folder) for name in names)


def guessing_figure(folder, seconds=20):
    """One address guessing a real player's key at the allowed rate (50 a second), then the player
    itself from another address."""
    server = Server(os.path.join(folder, "guess"), limits=[])
    server.start()
    proof = new_player(server, "ann")
    player = proof.split("&")[0]
    statuses = {}
    start = time.monotonic()
    sent = 0
    while time.monotonic() - start < seconds:
        guess = "task=10&stats=200:1&%s&key=%s" % (player, os.urandom(16).hex())
        status = raw_request(server.port, form_request(guess))
        statuses[status] = statuses.get(status, 0) + 1
        sent += 1
        # At the rate the server allows an address.
        time.sleep(max(0.0, start + sent / 50.0 - time.monotonic()))
    own = raw_request(server.port, form_request("task=10&stats=200:2&" + proof), source="127.0.0.2")
    server.stop()
    return sent, statuses, own


def quota_figure(folder):
    """One address making players and uploading 1.9 MB pictures for each as fast as the rate allows,
    with the default limits and a 64 MB budget for the whole service. Each picture is a new one:
    a player's picture sent again is kept once and costs nothing."""
    data = os.path.join(folder, "quota")
    server = Server(data, limits=["--max-storage", "64M"])
    server.start()
    before = folder_bytes(data)
    players, statuses, kept = [], {}, 0
    start = time.monotonic()
    for i in range(40):
        status, body = 0, b""
        try:
            status, body = ask(server.script() + "?task=2&playername=q%d" % i)
        except urllib.error.HTTPError as refused:
            status = refused.code
        statuses["new player %d" % status] = statuses.get("new player %d" % status, 0) + 1
        found = re.search(rb"<id>(\d+)</id><key>(\w+)</key>", body)
        if found:
            players.append("playerid=%s&key=%s" % (found.group(1).decode(), found.group(2).decode()))
    for proof in players:
        for _ in range(8):
            picture = urllib.parse.quote(game_picture(800, 800), safe="")
            try:
                ask(server.script(), ("task=4&%s&image=%s" % (proof, picture)).encode(), timeout=30)
                ask(server.script(), ("task=7&" + proof).encode())
                kept += 1
                status = 200
            except urllib.error.HTTPError as refused:
                status = refused.code
            statuses["picture %d" % status] = statuses.get("picture %d" % status, 0) + 1
            if status == 429:
                time.sleep(1)
    taken = time.monotonic() - start
    server.stop()
    return len(players), kept, statuses, (folder_bytes(data) - before) / 1e6, taken


def idle_sockets_figure(folder, idle_count=1000, asks=200):
    """1,000 idle sockets from 127.0.0.1 while 127.0.0.2 asks for the list."""
    import resource, select
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, max(soft, idle_count + 500)), hard))
    server = Server(os.path.join(folder, "idle"), limits=[])
    server.start()
    idle = [socket.create_connection(("127.0.0.1", server.port)) for _ in range(idle_count)]
    time.sleep(0.5)
    closed = sum(1 for s in idle if select.select([s], [], [], 0)[0] and not s.recv(1))
    times, served = [], 0
    for _ in range(asks):
        start = time.monotonic()
        status = raw_request(server.port, "GET /cgi-bin/vnx-online.pl?task=1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
                             source="127.0.0.2")
        times.append((time.monotonic() - start) * 1000)
        served += status == 200
    for s in idle:
        s.close()
    server.stop()
    times.sort()
    return idle_count, closed, served, asks, times[len(times) // 2], times[int(len(times) * 0.99) - 1]


def print_guards(guessing, quota, idle):
    sent, statuses, own = guessing
    print(f"| guessing a player's key, one address, 50 a second | {sent} tries: "
          + ", ".join(f"{count} answered {status}" for status, count in sorted(statuses.items()))
          + f"; {statuses.get(200, 0)} takeovers; the player itself then answered {own} |")
    players, kept, statuses, growth, taken = quota
    print(f"| one address filling the disk (1.9 MB pictures, --max-storage 64M) | {players} players made, {kept} pictures "
          f"kept in {taken:.1f} s; " + ", ".join(f"{name}: {count}" for name, count in sorted(statuses.items()))
          + f"; the data folder grew {growth:.1f} MB |")
    print(f"| {idle[0]} idle sockets from one address | {idle[1]} closed at once; another address served "
          f"{idle[2]} of {idle[3]} list requests, p50 {idle[4]:.2f} ms, p99 {idle[5]:.2f} ms |")


def print_kills(kills):
    print(f"| kill -9 during uploads | {kills[0]} kills, {kills[1]} uploads tried, {kills[2]} players with an "
          f"\"ok\": {kills[3]} lost, {kills[4]} torn |")


def print_list(list_body, list_rate, list_p99, static_rate, static_p99):
    print(f"| figure | value |\n|---|---|")
    print(f"| list reply | {len(list_body)} bytes, 20 zoos |")
    print(f"| list, SQLite, 64 connections | {list_rate:.0f} req/s, p99 {list_p99:.2f} ms |")
    print(f"| nginx static file of the same size | {static_rate:.0f} req/s, p99 {static_p99:.2f} ms |")
    print(f"| list / nginx | {list_rate / static_rate:.0%} of the rate, p99 x{list_p99 / static_p99:.1f} |")


def print_sqlite_uploads(sqlite_up):
    print(f"| uploads (20 KB zoo), SQLite, 64 connections | {sqlite_up[0]:.0f} uploads/s, p99 {sqlite_up[1]:.2f} ms a request, {sqlite_up[2]} non-2xx |")


def main():
    folder = tempfile.mkdtemp(prefix="tovu-bench-")
    if os.environ.get("TOVU_BENCH_ONLY") == "guards":
        try:
            print(f"| figure | value |\n|---|---|")
            print_guards(guessing_figure(folder), quota_figure(folder), idle_sockets_figure(folder))
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        return
    if os.environ.get("TOVU_BENCH_ONLY") == "kills":
        kills = kill_figures(folder)
        print_kills(kills)
        shutil.rmtree(folder, ignore_errors=True)
        return
    if os.environ.get("TOVU_BENCH_ONLY") == "gallery":
        print(f"| figure | value |\n|---|---|")
        print_gallery(gallery_figures(folder))
        shutil.rmtree(folder, ignore_errors=True)
        return
    if os.environ.get("TOVU_BENCH_ONLY") == "checked-kills":
        print(f"| figure | value |\n|---|---|")
        for figure in checked_kills(folder):
            print_checked_kills(figure)
        shutil.rmtree(folder, ignore_errors=True)
        return
    pg_dir = None
    try:
        server = Server(os.path.join(folder, "list"))
        server.start()
        level = open(os.path.join(GAME_DATA, "level0.tovu2")).read()
        for i in range(20):
            upload(server, new_player(server, "zoo keeper %d" % i), level)
        list_body = ask(server.script() + "?task=1")[1]
        nginx, static_url = nginx_static(os.path.join(folder, "nginx"), list_body)
        list_rate, list_p99, _ = wrk(server.script() + "?task=1", 64, 4)
        static_rate, static_p99, _ = wrk(static_url, 64, 4)
        nginx.terminate()
        nginx.wait()
        server.stop()
        zoo = zoo_of_20kb()
        sqlite_up = upload_figures(folder, "sqlite:", zoo)
        if os.environ.get("TOVU_BENCH_ONLY") == "list,uploads":
            print_list(list_body, list_rate, list_p99, static_rate, static_p99)
            print_sqlite_uploads(sqlite_up)
            return
        pg = subprocess.run(["bash", os.path.join(TOP, "scripts", "postgres-cluster.sh"), "start"],
                            capture_output=True, text=True, check=True).stdout.split("\n")
        pg_dir = pg[0]
        pg_up = upload_figures(folder, pg[1], zoo)
        pg_server = Server(os.path.join(folder, "pg-list"), pg[1])
        pg_server.start()
        pg_list = wrk(pg_server.script() + "?task=1", 64, 4)
        pg_server.stop()
        kills = kill_figures(folder)
        gallery = gallery_figures(folder)
        checked = checked_kills(folder)
        slow = slow_client_figure(folder)
        big = big_body_figure(folder)
        guards = guessing_figure(folder), quota_figure(folder), idle_sockets_figure(folder)
        print_list(list_body, list_rate, list_p99, static_rate, static_p99)
        print(f"| list, PostgreSQL (no zoos), 64 connections | {pg_list[0]:.0f} req/s, p99 {pg_list[1]:.2f} ms |")
        print_sqlite_uploads(sqlite_up)
        print(f"| uploads (20 KB zoo), PostgreSQL, 64 connections | {pg_up[0]:.0f} uploads/s, p99 {pg_up[1]:.2f} ms a request, {pg_up[2]} non-2xx |")
        print_kills(kills)
        print_gallery(gallery)
        for figure in checked:
            print_checked_kills(figure)
        print(f"| 100 slow clients | a normal list served in {slow[0]:.1f} ms; the slow ones closed after {slow[1]:.1f} s |")
        print(f"| 100 MB body | \"{big[0]}\" after {big[1]:.1f} ms; {big[2]} bytes sent before the server closed |")
        print_guards(*guards)
    finally:
        if pg_dir:
            subprocess.run(["bash", os.path.join(TOP, "scripts", "postgres-cluster.sh"), "stop", pg_dir])
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
