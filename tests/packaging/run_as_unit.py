#!/usr/bin/python3
# Starts a service's ExecStart inside a root folder as systemd would start it, for a machine with
# no systemd running: its user and group, umask and state folder, a read-only root but for that
# folder, private /tmp and /dev, no homes, a /proc of its own processes only, no capabilities and
# no new privileges, and the unit's system-call filter and MemoryDenyWriteExecute as seccomp
# filters built the way systemd builds them (the groups from the root's own systemd-analyze).
# Run it as root inside fresh mount, network and process namespaces (`unshare -mnpf`); it
# execs the service, so its process is the service's. Usage: run_as_unit.py ROOT UNIT_PATH
import ctypes
import errno
import os
import shlex
import subprocess
import sys

import seccomp

PR_CAPBSET_DROP = 24
PR_SET_NO_NEW_PRIVS = 38
PROT_WRITE = 0x2
PROT_EXEC = 0x4
SHM_EXEC = 0o100000
# Allowed by every allow list systemd builds, so that a program can start, end and tell time.
IMPLICIT_CALLS = ["execve", "exit", "exit_group", "getrlimit", "rt_sigreturn", "sigreturn",
                  "clock_getres", "clock_gettime", "clock_nanosleep", "gettimeofday", "nanosleep", "time"]
libc = ctypes.CDLL(None, use_errno=True)


def fail(message):
    sys.stderr.write("run_as_unit: %s\n" % message)
    sys.exit(1)


def read_service(path):
    service = {}
    section = None
    with open(path) as unit:
        for line in unit:
            line = line.strip()
            if line.startswith("["):
                section = line
            elif section == "[Service]" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                service.setdefault(key, []).append(value)
    return service


def setting(service, key, default=None):
    return service[key][-1] if key in service else default


def account_id(root, table, name):
    with open(os.path.join(root, "etc", table)) as accounts:
        for line in accounts:
            fields = line.split(":")
            if fields[0] == name:
                return int(fields[2])
    fail("no %s %s in %s/etc/%s" % ("user" if table == "passwd" else "group", name, root, table))


def syscall_groups(root):
    listing = subprocess.run(["chroot", root, "systemd-analyze", "syscall-filter", "--no-pager"],
                             check=True, capture_output=True, text=True).stdout
    groups = {}
    current = None
    for line in listing.splitlines():
        if line.startswith("@"):
            current = groups.setdefault(line.strip(), [])
        elif line.startswith(" ") and current is not None:
            if not line.strip().startswith("#"):
                current.append(line.strip())
        else:
            current = None
    return groups


def expand(groups, names):
    calls = set()
    for name in names:
        if name.startswith("@"):
            if name not in groups:
                fail("systemd knows no system-call group %s" % name)
            calls |= expand(groups, groups[name])
        else:
            calls.add(name)
    return calls


def call_filter(groups, assignments, error_number):
    # The first assignment decides between an allow list and a deny list; later ones add to the
    # list or take from it, as systemd merges them.
    allowing = None
    listed = set()
    for assignment in assignments:
        inverted = assignment.startswith("~")
        calls = expand(groups, assignment.lstrip("~").split())
        if allowing is None:
            allowing = not inverted
        if inverted != (not allowing):
            listed -= calls
        else:
            listed |= calls
    denial = seccomp.ERRNO(error_number) if error_number else seccomp.KILL_PROCESS
    chosen = seccomp.ALLOW if allowing else denial
    calls_filter = seccomp.SyscallFilter(defaction=denial if allowing else seccomp.ALLOW)
    if allowing:
        listed |= set(IMPLICIT_CALLS)
    for call in sorted(listed):
        try:
            calls_filter.add_rule(chosen, call)
        except (RuntimeError, ValueError):
            pass  # a call this architecture does not have, which systemd skips as well
    return calls_filter


def write_execute_filter():
    refusal = seccomp.ERRNO(errno.EPERM)
    memory_filter = seccomp.SyscallFilter(defaction=seccomp.ALLOW)
    both = PROT_WRITE | PROT_EXEC
    memory_filter.add_rule(refusal, "mmap", seccomp.Arg(2, seccomp.MASKED_EQ, both, both))
    for call in ("mprotect", "pkey_mprotect"):
        memory_filter.add_rule(refusal, call, seccomp.Arg(2, seccomp.MASKED_EQ, PROT_EXEC, PROT_EXEC))
    memory_filter.add_rule(refusal, "shmat", seccomp.Arg(2, seccomp.MASKED_EQ, SHM_EXEC, SHM_EXEC))
    return memory_filter


def run(command):
    subprocess.run(command, check=True)


def sandbox_mounts(root, state_dirs, service):
    run(["mount", "--make-rprivate", "/"])
    if setting(service, "ProtectSystem") == "strict":
        run(["mount", "--bind", root, root])
        run(["mount", "-o", "remount,bind,ro", root])
        for state in state_dirs:
            run(["mount", "--bind", state, state])
            run(["mount", "-o", "remount,bind,rw", state])
    if setting(service, "PrivateTmp") == "yes":
        for tmp in ("tmp", "var/tmp"):
            run(["mount", "-t", "tmpfs", "-o", "mode=1777,nosuid,nodev", "tmpfs", os.path.join(root, tmp)])
    if setting(service, "ProtectHome") == "yes":
        for home in ("home", "root"):
            run(["mount", "-t", "tmpfs", "-o", "ro,mode=0755", "tmpfs", os.path.join(root, home)])
    dev = os.path.join(root, "dev")
    if setting(service, "PrivateDevices") == "yes":
        run(["mount", "-t", "tmpfs", "-o", "mode=0755,nosuid", "tmpfs", dev])
        for node in ("null", "zero", "full", "random", "urandom"):
            open(os.path.join(dev, node), "w").close()
            run(["mount", "--bind", "/dev/" + node, os.path.join(dev, node)])
    proc_options = "nosuid,nodev,noexec"
    if setting(service, "ProtectProc") == "invisible":
        proc_options += ",hidepid=invisible"
    if setting(service, "ProcSubset") == "pid":
        proc_options += ",subset=pid"
    run(["mount", "-t", "proc", "-o", proc_options, "proc", os.path.join(root, "proc")])
    run(["mount", "-t", "sysfs", "-o", "ro,nosuid,nodev,noexec", "sysfs", os.path.join(root, "sys")])


def main():
    if len(sys.argv) != 3:
        fail("usage: run_as_unit.py ROOT UNIT_PATH")
    root = os.path.abspath(sys.argv[1])
    service = read_service(os.path.join(root, sys.argv[2].lstrip("/")))
    user = setting(service, "User", "root")
    uid = account_id(root, "passwd", user)
    gid = account_id(root, "group", setting(service, "Group", user))
    state_dirs = []
    mode = int(setting(service, "StateDirectoryMode", "0755"), 8)
    for name in setting(service, "StateDirectory", "").split():
        state = os.path.join(root, "var/lib", name)
        os.makedirs(state, exist_ok=True)
        os.chown(state, uid, gid)
        os.chmod(state, mode)
        state_dirs.append(state)
    argv = shlex.split(setting(service, "ExecStart"))
    groups = syscall_groups(root)
    # The call filter goes last, as systemd loads it, as it may refuse the loading of another.
    filters = []
    if setting(service, "MemoryDenyWriteExecute") == "yes":
        filters.append(write_execute_filter())
    if "SystemCallFilter" in service:
        error_name = setting(service, "SystemCallErrorNumber")
        filters.append(call_filter(groups, service["SystemCallFilter"], getattr(errno, error_name) if error_name else 0))

    sandbox_mounts(root, state_dirs, service)
    os.chroot(root)
    os.chdir("/")
    if "CapabilityBoundingSet" in service and setting(service, "CapabilityBoundingSet") == "":
        capability = 0
        while libc.prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) == 0:
            capability += 1
    os.setgroups([])
    os.setgid(gid)
    os.setuid(uid)
    os.umask(int(setting(service, "UMask", "0022"), 8))
    if setting(service, "NoNewPrivileges") == "yes" or filters:
        if libc.prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0:
            fail("no_new_privs: %s" % os.strerror(ctypes.get_errno()))
    environment = {
        "PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
        "LANG": "C.UTF-8",
        "USER": user,
        "LOGNAME": user,
        "HOME": "/nonexistent",
        "SHELL": "/usr/sbin/nologin",
    }
    if state_dirs:
        environment["STATE_DIRECTORY"] = ":".join("/" + os.path.relpath(state, root) for state in state_dirs)
    for each in filters:
        each.load()
    os.execve(argv[0], argv, environment)


main()
