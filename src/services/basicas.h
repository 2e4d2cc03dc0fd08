#pragma once
// The operations that need nothing but the framework: the connectivity
// checks (PesquisaService.Soma, ControleEN.soma, Portal.Hello) and the
// build text of the server (WebFunc.BuildKalmoro, Web_Consulta.BuildServidor).
namespace kalmoro::services {

void RegistraOperacoesBasicas();

}  // namespace kalmoro::services
