# Convierte documentos a PDF con un LibreOffice que sigue abierto entre
# peticiones, a través de su puente UNO por un tubo local con nombre propio.
#
# Uso: python3 conversor.py RUTA_SOFFICE URL_PERFIL NOMBRE_TUBO
# Al arrancar escribe {"listo": true}. Después lee una petición por línea,
# {"documento": RUTA, "pdf": RUTA} o {"prepara": true} (arrancar LibreOffice
# antes de la primera conversión), y contesta una línea:
# {"bien": true, "pid": PID} o {"bien": false, "error": TEXTO}.
# Al cerrarse su entrada, al recibir SIGTERM o al morir el programa que lo
# lanzó cierra el LibreOffice: nunca queda abierto.
import ctypes
import json
import os
import signal
import stat
import subprocess
import sys
import tempfile
import time

# La salida es solo para las respuestas: lo que escriba cualquier otro va a errores.
respuestas = os.fdopen(os.dup(1), "w", encoding="utf-8")
os.dup2(2, 1)


oficina = None


def termina(*_):
    # Muere quien nos lanzó (o nos lo piden): LibreOffice fuera ya, sin esperar.
    if oficina is not None and oficina.proceso is not None:
        try:
            os.killpg(oficina.proceso.pid, signal.SIGKILL)
        except OSError:
            pass
        borra_tubos(oficina.tubos)
    os._exit(0)


signal.signal(signal.SIGTERM, termina)
# Ctrl+C y el cierre del terminal llegan a todo el grupo del programa, y este
# va en él: se ignoran, el programa acaba y nos para. Sin eso, con SIGHUP
# moriríamos en el acto, y LibreOffice, en su propia sesión, quedaría solo.
signal.signal(signal.SIGINT, signal.SIG_IGN)
signal.signal(signal.SIGHUP, signal.SIG_IGN)
try:
    # PR_SET_PDEATHSIG: si muere quien nos lanzó, nos llega SIGTERM.
    ctypes.CDLL(None).prctl(1, signal.SIGTERM, 0, 0, 0)
except Exception:
    pass

try:
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.connection import NoConnectException
except ImportError as e:
    print("Sin el puente UNO de Python: %s" % e, file=sys.stderr)
    sys.exit(3)


def propiedad(nombre, valor):
    p = PropertyValue()
    p.Name = nombre
    p.Value = valor
    return p


def guarda_pdf_y_cierra(doc, pdf):
    """Guarda el documento como PDF y lo cierra, haya ido bien o no."""
    try:
        doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(pdf)),
                       (propiedad("FilterName", "writer_pdf_Export"),))
    finally:
        try:
            doc.close(True)
        except Exception:
            pass


def tubos_de(pid):
    """Las rutas de los tubos locales en los que escucha el proceso.

    LibreOffice borra los suyos al cerrarse; si se le mata, quedan en la
    carpeta temporal, y cada arranque hace otros con nombre nuevo."""
    try:
        inodos = set()
        for fd in os.listdir("/proc/%d/fd" % pid):
            try:
                destino = os.readlink("/proc/%d/fd/%s" % (pid, fd))
            except OSError:
                continue
            if destino.startswith("socket:[") and destino.endswith("]"):
                inodos.add(destino[8:-1])
        rutas = []
        with open("/proc/net/unix", encoding="utf-8", errors="replace") as f:
            next(f, None)
            for linea in f:
                campos = linea.split()
                # Num RefCount Protocol Flags Type St Inode Ruta
                if len(campos) >= 8 and campos[6] in inodos:
                    ruta = campos[7]
                    if os.path.basename(ruta).startswith("OSL_PIPE_"):
                        rutas.append(ruta)
        return rutas
    except OSError:
        return []


def borra_tubos(rutas):
    for ruta in rutas:
        try:
            if stat.S_ISSOCK(os.lstat(ruta).st_mode):
                os.unlink(ruta)
        except OSError:
            pass


def hijo_oficina(pid):
    """El proceso que hace el trabajo: soffice.bin, hijo del lanzador oosplash."""
    for entrada in os.listdir("/proc"):
        if not entrada.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entrada, "rb") as f:
                campos = f.read().decode("utf-8", "replace")
        except OSError:
            continue
        nombre = campos[campos.find("(") + 1:campos.rfind(")")]
        resto = campos[campos.rfind(")") + 2:].split()
        if len(resto) > 1 and int(resto[1]) == pid and nombre.startswith("soffice"):
            return int(entrada)
    return pid


class Oficina:
    def __init__(self, soffice, perfil, tubo):
        self.soffice = soffice
        self.perfil = perfil
        self.tubo = tubo
        self.proceso = None
        self.escritorio = None
        self.pid = 0
        self.tubos = []

    def viva(self):
        if self.proceso is None or self.proceso.poll() is not None:
            return False
        try:
            os.kill(self.pid, 0)
            self.escritorio.getCurrentComponent()
            return True
        except Exception:
            return False

    def arranca(self):
        self.para()
        # El mismo nombre en cada arranque: LibreOffice sustituye el tubo que
        # dejara uno anterior matado, y quien lo lanzó lo sabe por el perfil.
        tubo = self.tubo
        self.proceso = subprocess.Popen(
            [self.soffice, "--headless", "--invisible", "--norestore", "--nologo",
             "--nodefault", "--nolockcheck", "-env:UserInstallation=" + self.perfil,
             "--accept=pipe,name=%s;urp;" % tubo],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        local = uno.getComponentContext()
        resolutor = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        limite = time.monotonic() + 180
        while True:
            try:
                contexto = resolutor.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % tubo)
                break
            except NoConnectException:
                if self.proceso.poll() is not None:
                    raise RuntimeError("LibreOffice ha terminado al arrancar.")
                if time.monotonic() > limite:
                    raise RuntimeError("LibreOffice no contesta.")
                time.sleep(0.05)
        self.escritorio = contexto.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", contexto)
        self.pid = hijo_oficina(self.proceso.pid)
        self.tubos = tubos_de(self.pid)

    def para(self):
        if self.proceso is None:
            return
        if self.proceso.poll() is None and self.escritorio is not None:
            try:
                self.escritorio.terminate()
            except Exception:
                pass
            try:
                self.proceso.wait(5)
            except subprocess.TimeoutExpired:
                pass
        # El lanzador y LibreOffice comparten grupo: no queda ninguno.
        try:
            os.killpg(self.proceso.pid, signal.SIGKILL)
        except OSError:
            pass
        try:
            self.proceso.wait(5)
        except subprocess.TimeoutExpired:
            pass
        borra_tubos(self.tubos)
        self.proceso = None
        self.escritorio = None
        self.pid = 0
        self.tubos = []

    def convierte_una_vez(self, documento, pdf):
        doc = self.escritorio.loadComponentFromURL(
            uno.systemPathToFileUrl(os.path.abspath(documento)), "_blank", 0,
            (propiedad("Hidden", True), propiedad("ReadOnly", True)))
        if doc is None:
            raise RuntimeError("LibreOffice no ha podido abrir el documento.")
        guarda_pdf_y_cierra(doc, pdf)

    def prepara(self):
        if self.viva():
            return
        self.arranca()
        # Writer y el filtro de PDF se cargan en la primera conversión: se
        # cargan ya con un documento vacío, que no se guarda en ningún sitio
        # que se vaya a leer.
        doc = self.escritorio.loadComponentFromURL(
            "private:factory/swriter", "_blank", 0, (propiedad("Hidden", True),))
        if doc is None:
            return
        with tempfile.TemporaryDirectory() as carpeta:
            guarda_pdf_y_cierra(doc, os.path.join(carpeta, "vacio.pdf"))

    def convierte(self, documento, pdf):
        if not self.viva():
            self.arranca()
        try:
            self.convierte_una_vez(documento, pdf)
        except Exception:
            if self.viva():
                raise
            # Murió durante la conversión: otra vez, con uno nuevo.
            self.arranca()
            self.convierte_una_vez(documento, pdf)


def contesta(respuesta):
    respuestas.write(json.dumps(respuesta) + "\n")
    respuestas.flush()


def principal():
    global oficina
    oficina = Oficina(sys.argv[1], sys.argv[2], sys.argv[3])
    contesta({"listo": True})
    try:
        for linea in sys.stdin:
            if not linea.strip():
                continue
            try:
                peticion = json.loads(linea)
                if peticion.get("prepara"):
                    oficina.prepara()
                else:
                    oficina.convierte(peticion["documento"], peticion["pdf"])
                contesta({"bien": True, "pid": oficina.pid})
            except Exception as e:
                contesta({"bien": False, "error": str(e) or type(e).__name__})
    finally:
        oficina.para()


principal()
